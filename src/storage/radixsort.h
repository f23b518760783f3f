#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <span>

// Sorts numbers of which the low kPayloadBits only ride along: those that agree above them stay in
// their order, or come out ascending. `spare` is room for as many again.
//
// Sorting by one byte after another has no branch on the data to mispredict, which makes it several
// times as fast as comparing once there are more than a few dozen.
template <size_t kPayloadBits>
void RadixSort(std::span<uint64_t> items, std::span<uint64_t> spare) {
  constexpr size_t kFewestWorthIt = 64;
  constexpr size_t kDigits = sizeof(uint64_t) - kPayloadBits / 8;
  if (items.size() < kFewestWorthIt) return std::sort(items.begin(), items.end());

  const auto digit = [](uint64_t item, size_t place) {
    return static_cast<uint8_t>(item >> (kPayloadBits + 8 * place));
  };
  std::array<std::array<uint32_t, UINT8_MAX + 1>, kDigits> counts{};
  for (const uint64_t item : items) {
    for (size_t place = 0; place < kDigits; ++place) ++counts[place][digit(item, place)];
  }
  std::span<uint64_t> from = items;
  std::span<uint64_t> to = spare.first(items.size());
  for (size_t place = 0; place < kDigits; ++place) {
    auto& starts = counts[place];
    if (starts[digit(from[0], place)] == from.size()) continue;
    std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), uint32_t{0});
    for (const uint64_t item : from) to[starts[digit(item, place)]++] = item;
    std::swap(from, to);
  }
  if (from.data() != items.data()) std::copy(from.begin(), from.end(), items.begin());
}
