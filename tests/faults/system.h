#pragma once

#include <map>
#include <string>
#include <string_view>

#include "faults/disk.h"
#include "support/starved.h"

// What goes wrong at the chosen point of an operation.
enum FaultT {
  kNoFault,
  kCallFailsOnce,     // a call to the file system
  kCallKeepsFailing,  // and every later call of that function; a write first gets part of the way
  kDiskDies,          // and every later call of any function but remove
  kShortTransfer,     // a read or write moves only half of its bytes, which is no failure
  kAllocationFailsOnce,
  kMemoryStaysOut,
};

// The system as the library meets it. This program defines the C library's file functions, which
// the dynamic linker then prefers, so the library is tested exactly as it ships.
//
// Syncs are only noted, and the clock stands still, so that equal runs write equal bytes.
class SystemT final : public HeapWatcherT {
 public:
  // While one lives, allocations and file calls are the library's, and go to `system`. With null
  // they are the test's own, and pass untouched.
  class ScopeT {
   public:
    explicit ScopeT(SystemT* system);
    ~ScopeT();

   private:
    HeapWatcherT* const outer_;
  };

  // The journal is of the files directly in the directory, which leaves out the temporary ones.
  explicit SystemT(std::string directory) : directory_(std::move(directory)) {}

  // The fault strikes at its n-th chance from now, counted from 0.
  void Arm(FaultT fault, long n);
  void Mend() { fault_ = kNoFault; }

  JournalT journal;
  std::string_view struck;  // the function that the fault hit first; empty until then
  long liveBlocks = 0;

  // For the functions that stand in for the real ones.

  bool Grants(bool optional) override;
  void Freed() override { --liveBlocks; }
  bool Fails(std::string_view function);
  // How many of the bytes a read or write moves, or -1.
  long Transfers(std::string_view function, size_t offset, size_t n);
  void Opened(int descriptor, const std::string& path, int flags);
  void Note(int descriptor, EventT::KindT kind, size_t offset = 0, std::string_view bytes = "");
  void Removed(const std::string& path);

 private:
  bool Strikes(std::string_view function);
  bool IsJournalled(const std::string& path) const;

  const std::string directory_;
  std::map<int, std::string> paths_;
  FaultT fault_ = kNoFault;
  long chancesLeft_ = 0;
};
