#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "write/mfile.h"

// Reads one run entry by entry, through a piece of memory that it borrows.
class ZARN_API RunT {
 public:
  // What StartRun and ReadWord answer.
  static constexpr int kExhausted = -1;
  static constexpr int kFailed = 0;
  static constexpr int kRead = 1;

  // The piece holds the key, and behind it a block of at least kMaxEntryHeadSize bytes.
  RunT(unsigned char* buffer, unsigned long size);

  void SetInputAndOutputFiles(MFileT* input, MFileT* output);
  // Reads the first entry of a run of the input. Among equal keys, the lower order comes first.
  int StartRun(unsigned long offset, unsigned long length, unsigned long order);
  // Stands before the first entry of a run of any file.
  void Attach(FileClassT* file, uint32_t offset, uint32_t length);

  // The postings of the entry before must have been taken.
  int ReadWord();
  const unsigned char* Key() const { return key_; }
  const WordRecT& Counts() const { return counts_; }

  // Hands the entry's postings to `take`, in pieces of whole units of `unit` bytes.
  template <class Take>
  bool TakePostings(size_t unit, Take take) {
    for (size_t left = counts_.postingBytes; left > 0;) {
      if (Held() < unit && (!ReadNextBlock() || Held() < unit)) return false;
      const size_t n = std::min(left, Held() / unit * unit);
      take(std::span<const unsigned char>(next_, n));
      next_ += n;
      left -= n;
    }
    return true;
  }

  // Moves what is left of the block to its front, and fills it up from the run.
  bool ReadNextBlock();
  // Where in the file the next block begins.
  uint32_t ReadPosition() const { return position_; }

  // For hosts that merge by hand; the library does not call these. They are in mergebyhand.cpp.

  // 0 when the run has no further byte.
  unsigned char NextByte();
  // Writes the key and the sums to the output.
  bool WriteWord(unsigned long* bytes);
  // Copies the entry's own postings to the output.
  bool WriteIndex(unsigned long* bytes);
  static int Compare(const void* a, const void* b);
  // Of two readers on one key, the one that comes first absorbs the other's sums and ties.
  bool operator<(RunT& other);
  bool operator>(RunT& other);

  WordRecT sums;      // of the entries that this one stands for
  uint16_t ties = 0;  // how many those are

 private:
  size_t Held() const { return end_ - next_; }

  unsigned char* key_;
  std::span<unsigned char> block_;
  unsigned char* next_;
  unsigned char* end_;
  WordRecT counts_;
  FileClassT* file_ = nullptr;
  MFileT* output_ = nullptr;
  uint32_t position_ = 0;
  uint32_t unread_ = 0;  // bytes of the run from there on
  unsigned long order_ = 0;
};

// A debugging aid for code that walks runs.
struct ZARN_API RUNCHECKER {
  // Prints the two places and the message, and sets `error`.
  void PrintError(const unsigned char* message);

  unsigned char lastWord[kKeyBufferSize] = {};
  long lastRecord = 0;
  long lastWordNumber = 0;
  unsigned char currentWord[kKeyBufferSize] = {};
  long currentRecord = 0;
  long currentWordNumber = 0;
  bool error = false;
};
