#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "text/uruntime.h"

// A word ending as a stemmer lists it, with the result that finding it gives.
struct EndingT {
  static constexpr size_t kMaxSize = 6;

  constexpr EndingT(const char16_t* text, int result = 1) : result(result) {
    while (*text) units[size++] = *text++;
  }

  unsigned short units[kMaxSize] = {};
  int size = 0;
  int result;
};

// Turns endings, in any order, into the table that ufind_among_b searches. The table points into
// the list.
template <size_t kCount>
consteval std::array<uamong, kCount> BackwardTable(const EndingT (&endings)[kCount]) {
  std::array<uamong, kCount> table{};
  std::transform(endings, endings + kCount, table.begin(), [](const EndingT& ending) {
    return uamong{ending.size, ending.units, kNoSubstring, ending.result, nullptr};
  });

  const auto first = [](const uamong& e) { return std::reverse_iterator(e.string + e.size); };
  const auto last = [](const uamong& e) { return std::reverse_iterator(e.string); };
  std::sort(table.begin(), table.end(), [&](const uamong& a, const uamong& b) {
    return std::lexicographical_compare(first(a), last(a), first(b), last(b));
  });

  // An entry's own endings sort before it, the longest of them last.
  for (size_t i = 0; i < kCount; ++i) {
    for (size_t j = 0; j < i; ++j) {
      const bool shorter = table[j].size < table[i].size;
      if (shorter && std::equal(first(table[j]), last(table[j]), first(table[i]))) {
        table[i].substring = j;
      }
    }
  }
  return table;
}
