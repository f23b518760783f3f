/*
 * Scans query text that ends with a NUL, moving a pointer forward one accepted piece at a time.
 * ScanHexTerm relies on IsPlaceholder, since the placeholder's letters would otherwise fail its
 * digit check.
 */
#include "query/tokens.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "query/hex.h"
#include "storage/pstring.h"

namespace {

constexpr std::string_view kPlaceholder = "Stop";
constexpr size_t kMaxTermLength = 200;
constexpr char kTermDelimiters[] = " \t\n\r&|!^():;\"-><+{}MNU";

}  // namespace

const unsigned char* SkipBlanks(const unsigned char* text) {
  while (IsBlank(*text)) ++text;
  return text;
}

uint64_t ReadDecimal(const unsigned char*& text) {
  constexpr uint64_t kTooLarge = uint64_t{UINT32_MAX} + 1;
  uint64_t value = 0;
  // Clamping at every digit keeps the product far inside 64 bits however long the run is:
  // 42949672960 stops at 4294967296, while 4294967295 comes out exact.
  for (; IsDecimalDigit(*text); ++text) value = std::min(value * 10 + (*text - '0'), kTooLarge);
  return value;
}

// It counts as one only when something follows it.
bool IsPlaceholder(const unsigned char* term) {
  if (!HasHexPrefix(term)) return false;
  const unsigned char* const body = term + kHexPrefixLength;
  // "Stop" at the very end of the text measures 4 and fails; "Stop " measures 5 and passes.
  return !IsHexDigit(*body) &&
         strnlen(AsChars(body), kPlaceholder.size() + 1) > kPlaceholder.size() &&
         MemICmp(body, kPlaceholder.data(), kPlaceholder.size()) == 0;
}

const unsigned char* ScanHexTerm(const unsigned char* term) {
  if (!HasHexPrefix(term)) return nullptr;
  const unsigned char* text = term + kHexPrefixLength;
  if (IsPlaceholder(term)) return text + kPlaceholder.size();
  while (true) {
    // A wildcard takes one character, but digits go in pairs, so "12*34" is accepted and "12*3"
    // gives null.
    if (IsWildcard(*text)) {
      ++text;
    } else if (IsHexDigit(text[0]) && IsHexDigit(text[1])) {
      text += 2;
    } else {
      return IsHexDigit(*text) || *text == 'x' || *text == 'X' ? nullptr : text;
    }
  }
}

bool IsTermTooLong(const unsigned char* term) {
  const std::string_view text = AsText(term, strnlen(AsChars(term), kMaxTermLength + 1));
  return text.size() > kMaxTermLength && text.find_first_of(kTermDelimiters) == text.npos;
}
