/*
 * Decides when a planned fault strikes and keeps the journal of changes to the index's files. Arm
 * sets a countdown that each fitting allocation or call lowers, and `struck` remembers where it
 * ran out. File events go by descriptor, so Opened must come before Note.
 */
#include "faults/system.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

SystemT::ScopeT::ScopeT(SystemT* system) : outer_(std::exchange(heapWatcher, system)) {}
SystemT::ScopeT::~ScopeT() { heapWatcher = outer_; }

void SystemT::Arm(FaultT fault, long n) {
  fault_ = fault;
  chancesLeft_ = n;
}

bool SystemT::Strikes(std::string_view function) {
  // With n = 0 the next chance strikes. Afterwards the count is negative, so a fault strikes only
  // once.
  if (chancesLeft_-- != 0) return false;
  struck = function;
  return true;
}

bool SystemT::Grants(bool optional) {
  if (fault_ == kAllocationFailsOnce || fault_ == kMemoryStaysOut) {
    if (Strikes(optional ? "new(nothrow)" : "new")) return false;
    if (fault_ == kMemoryStaysOut && !struck.empty()) return false;
  }
  ++liveBlocks;
  return true;
}

bool SystemT::Fails(std::string_view function) {
  if (fault_ != kCallFailsOnce && fault_ != kCallKeepsFailing && fault_ != kDiskDies) return false;
  const bool fails = Strikes(function) || (fault_ == kCallKeepsFailing && function == struck) ||
                     (fault_ == kDiskDies && !struck.empty() && function != "remove");
  if (fails) errno = EIO;
  return fails;
}

long SystemT::Transfers(std::string_view function, size_t offset, size_t n) {
  // Rounding up keeps a transfer of one byte from becoming none, which would look like the end of
  // the file.
  if (fault_ == kShortTransfer && Strikes(function)) return (n + 1) / 2;
  // This must be worked out before Fails, which sets `struck`.
  const bool inPart = fault_ == kCallKeepsFailing && struck.empty() && function == "pwrite";
  if (!Fails(function)) return n;
  // If sectors had 512 bytes, a write of 2048 at 1024 would stop at 2048, after 1024 bytes.
  const size_t boundary = (offset + n / 2) / kSectorSize * kSectorSize;
  return inPart && boundary > offset ? boundary - offset : -1;
}

bool SystemT::IsJournalled(const std::string& path) const {
  return path.starts_with(directory_) && path.find('/', directory_.size()) == std::string::npos;
}

void SystemT::Opened(int descriptor, const std::string& path, int flags) {
  paths_[descriptor] = path;
  if (flags & O_CREAT) Note(descriptor, EventT::kCreate);
  if (flags & O_TRUNC) Note(descriptor, EventT::kTruncate);
}

void SystemT::Note(int descriptor, EventT::KindT kind, size_t offset, std::string_view bytes) {
  const std::string& path = paths_.at(descriptor);
  if (!IsJournalled(path)) return;
  if (kind == EventT::kSync && path == directory_) kind = EventT::kSyncDirectory;
  // Each event stays within one sector. An event without bytes is still noted once.
  do {
    const std::string sector(bytes.substr(0, kSectorSize - offset % kSectorSize));
    journal.push_back({kind, path.substr(directory_.size()), offset, sector});
    offset += sector.size();
    bytes.remove_prefix(sector.size());
  } while (!bytes.empty());
}

void SystemT::Removed(const std::string& path) {
  if (IsJournalled(path)) journal.push_back({EventT::kRemove, path.substr(directory_.size())});
}
