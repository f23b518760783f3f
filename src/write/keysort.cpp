#include "write/keysort.h"

#include <algorithm>

#include "storage/radixsort.h"
#include "write/keyview.h"

namespace {

constexpr size_t kOffsetBits = 16;
constexpr uint64_t kOffsetMask = (1 << kOffsetBits) - 1;
constexpr size_t kDigits = 6;  // bytes of a key in an item

}  // namespace

void KeySorterT::Reserve(size_t keys) {
  items_.resize(keys);
  spare_.resize(keys);
}

void KeySorterT::Sort(std::span<uint32_t> offsets, const unsigned char* base) {
  base_ = base;
  std::copy(offsets.begin(), offsets.end(), items_.begin());
  SortFrom(0, std::span(items_).first(offsets.size()));
  for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = items_[i] & kOffsetMask;
}

// The keys agree in their first `depth` bytes, if the short ones are padded with zeros.
void KeySorterT::SortFrom(size_t depth, std::span<uint64_t> items) {
  bool anyGoesOn = false;
  for (uint64_t& item : items) {
    const unsigned char* const key = base_ + (item & kOffsetMask);
    const bool goesOn = key[0] > depth;
    const uint64_t bytes = goesOn ? LeadingBytes(key + 1 + depth, key[0] - depth) : 0;
    item = (bytes & ~kOffsetMask) | (item & kOffsetMask);
    anyGoesOn |= goesOn;
  }
  if (!anyGoesOn) {
    // They differ only in how many zeros they end with.
    return std::sort(items.begin(), items.end(), [this](uint64_t a, uint64_t b) {
      return base_[a & kOffsetMask] < base_[b & kOffsetMask];
    });
  }
  RadixSort<kOffsetBits>(items, spare_);
  const auto tie = [](uint64_t a, uint64_t b) { return (a ^ b) <= kOffsetMask; };
  for (auto first = items.begin();
       (first = std::adjacent_find(first, items.end(), tie)) != items.end();) {
    const auto end = std::find_if_not(first, items.end(), [&](auto x) { return tie(x, *first); });
    SortFrom(depth + kDigits, {first, end});
    first = end;
  }
}
