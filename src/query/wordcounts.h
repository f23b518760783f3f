#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zarn.h"

// For each term of a ranked query, its records and hits in all partitions together. Terms are told
// apart by their text, and there is always room for another.
class ZARN_API WordCountCacheT {
 public:
  // Empties the cache and makes room ahead for `size` terms. Sets the status on failure only.
  void SetCacheSize(unsigned long size, long* status);
  void Reset();

  // Adds to the term's counts, and gives the index of its entry.
  long AddWordCount(const unsigned char* word, unsigned long length, unsigned long records,
                    unsigned long hits, long* status);
  // Gives the index of the term's entry. A term that was never added has counts of 0 and the index
  // of an empty entry. Neither lookup touches the status.
  long GetWordCount(const unsigned char* word, unsigned long length, unsigned long* records,
                    unsigned long* hits, long* status) const;
  void GetWordCount(long index, unsigned long* records, unsigned long* hits, long* status) const;

  // For hosts: a 32-bit key that is never 0, and in `second` the word's length. Only the last 16
  // bytes decide the key, which is why the cache does not go by it.
  void HashWord(const unsigned char* word, unsigned long length, unsigned long* key,
                unsigned long* second) const;

 private:
  struct WordCountEntry {
    uint32_t records = 0;
    uint32_t hits = 0;
  };

  size_t IndexOf(std::string_view word) const;

  std::vector<WordCountEntry> entries_;
  std::map<std::string, size_t, std::less<>> indexes_;
};
