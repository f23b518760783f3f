#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "zarn.h"

class StreamT;

// One cached page of a file.
struct ZARN_API BufferHeaderT {
  StreamT* file;
  uint32_t filePosition;
  uint32_t size;
  std::unique_ptr<unsigned char[]> data;

  // Writes the page back, which like any write empties the cache. The library only reads pages.
  bool Flush() const;
};

// The pages of one file that were used last, found by position and size in constant time.
class PageCacheT {
 public:
  // Each makes the page the most recently used one, and gives its bytes or null.
  const unsigned char* Find(uint32_t position, uint32_t size);
  const unsigned char* Read(StreamT& file, uint32_t position, uint32_t size);

  // Drops the least recently used pages until no more than `count` are left.
  void Trim(size_t count);
  void Clear() { Trim(0); }
  size_t Count() const { return pages_.size(); }

  size_t limit = 0;

 private:
  static uint64_t Key(uint32_t position, uint32_t size) { return uint64_t{size} << 32 | position; }

  std::list<BufferHeaderT> pages_;  // the most recently used first
  std::unordered_map<uint64_t, std::list<BufferHeaderT>::iterator> index_;
};
