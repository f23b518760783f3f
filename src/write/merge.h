#pragma once

#include <array>
#include <span>
#include <vector>

#include "storage/tournament.h"
#include "write/mfile.h"
#include "write/run.h"

class RunWriterT;

// Merges the runs of a session into one. A pass merges as many runs at a time as three borrowed
// buffers have room for, and passes repeat until one run is left. Where runs share a key their
// counts are summed and their postings joined, earliest run first; postings are never decoded.
class ZARN_API MergeT {
 public:
  static constexpr size_t kMaxGroup = 512;

  MergeT(unsigned char* buffer1, unsigned long size1, unsigned char* buffer2, unsigned long size2,
         unsigned char* buffer3, unsigned long size3);
  MergeT(const MergeT&) = delete;
  MergeT& operator=(const MergeT&) = delete;
  ~MergeT();

  // Takes the pair over. Whatever pair the merger holds when it is destroyed is deleted from disk.
  bool MergeMergeFile(MFileT* runs, unsigned long* progress, unsigned long progressEnd,
                      long* status);
  // Hands over the pair that holds the one merged run.
  ZARN_INLINE_API MFileT* GetFinishedMergeFile() { return input_.release(); }

  // One group of a pass. `start` and `end` are the whole pass's span of the progress counter.
  bool LoadRuns(long* status);
  bool ProcessRuns(unsigned long* progress, unsigned long start, unsigned long end, long* status);

  // The tournament of a group's readers, which are borrowed and stand on an entry. Among equal keys
  // the one inserted first wins.
  void InitHeap();
  bool HeapInsertInitialKey(RunT* run);
  void HeapStart();
  // After the winner has moved on to its next entry, or has run out.
  void HeapReInsertKey();
  void HeapDeleteLastKey();

  static unsigned long GrowBlockSize(unsigned long size);

  // For hosts that merge by hand; the library does not call these. They are in mergebyhand.cpp.

  // The winner, with the sums and the number of all readers on its key; null when none is left.
  RunT* HeapTopRun();
  static unsigned long ShrinkBlockSize(unsigned long size);
  // The output pair of the pass in hand.
  bool CloseDataFiles();
  FileClassT* GetOutputIndexFile();
  FileClassT* GetOutputLogFile() const;

 private:
  static constexpr size_t kMinBlockSize = 4096;
  static constexpr size_t kBlockStep = 1024;

  // A reader in the tournament. Its two numbers order it without a look at its key, unless that is
  // long and begins like its rival's.
  struct HeadT {
    void Refresh(size_t leaf);
    size_t Leaf() const;
    bool IsLong() const;
    bool BeginsLike(const HeadT& other) const;

    RunT* run = nullptr;         // null where there is no reader, which loses to all
    uint64_t high = UINT64_MAX;  // the key's first bytes
    uint64_t low = UINT64_MAX;   // its next bytes, its length up to a limit, and the leaf
  };
  // One word wide, so that a match is decided without a branch.
  struct PlayerT {
    bool operator<(PlayerT other) const;

    HeadT* head;
  };

  HeadT& Winner() const { return *tournament_.Top().head; }
  size_t ReadersThatFit(size_t blockSize) const;
  bool MergePass(unsigned long* progress, unsigned long progressEnd, long* status);
  bool MergeKey(RunWriterT& writer);

  std::array<std::span<unsigned char>, 3> buffers_;
  std::vector<unsigned char> outputArea_;
  TempRunsT input_;
  TempRunsT output_;
  uint32_t nextRun_ = 0;  // of the input, to be loaded
  std::vector<RunT> readers_;
  std::vector<HeadT> heads_;
  HeadT absent_;
  TournamentT<PlayerT> tournament_;
};
