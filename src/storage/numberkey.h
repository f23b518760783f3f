#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "storage/pstring.h"

// A number is indexed at sixteen levels, so that a range is the union of a few aligned blocks.
// The blocks of level k hold 4^(k-1) numbers each, and the first of them begins at 1.
constexpr unsigned kNumberLevels = 16;

constexpr uint32_t NumberBlockSize(unsigned level) { return uint32_t{1} << 2 * (level - 1); }

// The first number of the block that holds `value`. Above level 1, 0 lies in the last block.
constexpr uint32_t NumberBlockStart(unsigned level, uint32_t value) {
  return (value - 1) / NumberBlockSize(level) * NumberBlockSize(level) + 1;
}

// Makes an empty key into 'N', the field's name and "N:level,start". False when that is too long.
inline bool MakeNumberKey(KeyT& key, std::string_view field, unsigned level, uint32_t start) {
  const auto appendDecimal = [&key](uint32_t value) {
    char digits[10];
    return key.Append({digits, std::to_chars(digits, std::end(digits), value).ptr});
  };
  return key.Append(kNumberKeyType) && key.Append(field) && key.Append("N:") &&
         appendDecimal(level) && key.Append(',') && appendDecimal(start);
}
