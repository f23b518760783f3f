#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Sorts distinct length-prefixed keys into the order of pstrcmp, a few bytes at a time by radix.
// That takes a third of the time of comparing them, since it has no branch to guess.
class KeySorterT {
 public:
  // Sorting that many keys then allocates nothing.
  void Reserve(size_t keys);
  // Each offset is below 65536, and leads from `base` to a key. Eight bytes can be read from
  // anywhere inside a key.
  void Sort(std::span<uint32_t> offsets, const unsigned char* base);

 private:
  void SortFrom(size_t depth, std::span<uint64_t> items);

  const unsigned char* base_ = nullptr;
  std::vector<uint64_t> items_;  // some bytes of a key, above its offset
  std::vector<uint64_t> spare_;
};
