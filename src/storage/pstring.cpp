/*
 * Compares, lowercases and prints strings. Length-prefixed ones are walked by the count in their
 * first byte, C strings up to their NUL. StrICmp is StrNICmp with the largest possible limit, and
 * StrNICmp folds one character at a time through MemICmp.
 */
#include "storage/pstring.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

namespace {

const unsigned char* BytesOf(const void* string) {
  return static_cast<const unsigned char*>(string);
}

int Order(int a, int b) { return (a > b) - (a < b); }

// Stops at a NUL, as the printing of any C string does.
void Print(const char* lead, const unsigned char* string) {
  std::printf("%s%.*s", lead, string[0], AsChars(string + 1));
}

}  // namespace

int pstrcmp(const void* a, const void* b) {
  const unsigned char* const x = BytesOf(a);
  const unsigned char* const y = BytesOf(b);
  const size_t common = std::min(x[0], y[0]);
  // Index 0 holds the length, so the text starts at 1. "ab" against "abc" agrees for two bytes and
  // then gives 2 - 3 = -1.
  for (size_t i = 1; i <= common; ++i) {
    if (x[i] != y[i]) return x[i] - y[i];
  }
  return x[0] - y[0];
}

int PStrCmpH(const void* a, const void* b) { return pstrcmp(a, b); }

int MemICmp(const void* a, const void* b, unsigned long n) {
  for (unsigned long i = 0; i < n; ++i) {
    if (int order = Order(std::toupper(BytesOf(a)[i]), std::toupper(BytesOf(b)[i]))) return order;
  }
  return 0;
}

int StrICmp(const void* a, const void* b) { return StrNICmp(a, b, ULONG_MAX); }

int StrNICmp(const void* a, const void* b, unsigned long n) {
  const unsigned char* x = BytesOf(a);
  const unsigned char* y = BytesOf(b);
  for (; n > 0 && *x && *y; --n, ++x, ++y) {
    if (const int order = MemICmp(x, y, 1)) return order;
  }
  // If one string ended first, its NUL is below any other byte, so the shorter sorts first.
  return Order(*x, *y);
}

void StrLwr(char* s) {
  for (; *s; ++s) {
    // A plain char beyond ASCII may be negative, which tolower must not be given; such bytes stay
    // as they are.
    if (isascii(*s)) *s = static_cast<char>(std::tolower(*s));
  }
}

void PrintPString(const unsigned char* string) { Print("\n", string); }
void printpstring(const unsigned char* string) { Print("\n", string); }
void printPstring(const unsigned char* string) { Print("", string); }
void PrintPascalString(const unsigned char* string) {
  std::fwrite(string + 1, 1, string[0], stdout);
}
