#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "zarn.h"

// A set of words that keeps no text, only a pair of 32-bit hashes for each. Words with the same
// pair are the same word, and the empty word is never found.
class ZARN_API StopListT {
 public:
  // When memory runs out, these leave the list whole and report kOutOfMemory.
  void AddStopWord(const unsigned char* word, unsigned long length, long* status);
  void AddTextStopWordList(const char* path, long* status);
  // Makes the first table, or one of twice the size.
  void ExpandStopList(long* status);

  BooleanT IsStopWord(unsigned long start, const unsigned char* bytes, unsigned long end) const;

  // Counts a word as often as it was added.
  unsigned long NumStopWordsInserted() const;

 private:
  using PairT = uint64_t;

  struct TableT {
    bool Has(PairT pair) const;
    // The pair must not be there yet.
    void Add(PairT pair);

    std::vector<PairT> pairTable;  // open addressing; the size is 0 or a power of two
    std::vector<bool> filter;      // a clear bit answers most misses
    std::set<PairT> overflow;      // pairs that found no free slot, which growing may never cure
    size_t pairCount = 0;
  };

  void Grow();

  TableT table_;
  uint64_t wordCount_ = 0;
};
