/*
 * Tests a character against a set, at compile time too.
 */
#pragma once

#include <string_view>

constexpr bool IsOneOf(char c, std::string_view letters) {
  for (const char letter : letters) {
    if (c == letter) return true;
  }
  return false;
}
