#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "storage/pstring.h"

// A key whose first byte lies apart from the rest, so that a host's word gets its type byte without
// being copied. Eight bytes can be read at `rest`, however short the key is.
struct KeyViewT {
  const unsigned char* rest;
  uint32_t length;  // of the whole, from 1 to kMaxKeyLength
  uint32_t first;
};

inline KeyViewT ViewOf(const unsigned char* text, size_t length) {
  return {text + 1, static_cast<uint32_t>(length), text[0]};
}

// The first `kept` of the eight bytes at `bytes`, then zeros, as a number that orders as they do.
inline uint64_t LeadingBytes(const unsigned char* bytes, size_t kept) {
  // Two shifts, since one of 64 bits is undefined.
  const size_t halfShift = 4 * std::min(kept, sizeof(uint64_t));
  return LoadBigEndian<uint64_t>(bytes) & ~(UINT64_MAX >> halfShift >> halfShift);
}

// Most keys fit in this many bytes, their length byte included.
constexpr size_t kShortKeySize = 16;

// Copies a key between places that both have kShortKeySize bytes, whatever its length.
inline void CopyKeyQuickly(unsigned char* to, const unsigned char* from) {
  const size_t size = from[0] + 1u;
  std::memcpy(to, from, kShortKeySize);
  if (size > kShortKeySize) CopyKey(to, from);
}
