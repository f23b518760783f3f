#pragma once

#include "zarn.h"

// The engine reads a word as "0x" and two hexadecimal digits for each byte, so that any byte can be
// part of one without quoting. The wildcards '*' and '?' stand bare between the pairs.

constexpr unsigned kHexPrefixLength = 2;

constexpr bool IsDecimalDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(unsigned char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsWildcard(unsigned char c) { return c == '*' || c == '?'; }
constexpr bool HasHexPrefix(const unsigned char* text) {
  return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Two and four lower-case digits, the highest first, without a NUL.
ZARN_API void ctohex(unsigned char c, unsigned char* out);
ZARN_API void Uctohex(unsigned short c, unsigned char* out);

// The value of two and of four digits. Any other character counts as 0.
ZARN_API void hextoc(unsigned char* out, const unsigned char* in);
ZARN_API void UHexToC(unsigned short* out, const unsigned char* in);

// Writes "0x", the digits of `length` bytes and a NUL.
ZARN_API void BinaryWordToHexWord(unsigned char* out, const unsigned char* in,
                                  unsigned long length);

// Each decodes the term that begins at `hex`, up to 255 bytes of it. Bare wildcards are copied.

// Writes a length-prefixed string.
ZARN_API void HexWordToBinaryWord(unsigned char* out, const unsigned char* hex);
// Writes a length-prefixed pattern: a decoded '*', '?' or '\' gets a '\' before it.
ZARN_API void HexWordToBinaryWord2(unsigned char* out, const unsigned char* hex);
// Writes the bytes alone: a decoded '*' or '?' gets a '\' before it.
ZARN_API void HexWordToBinaryWord8(unsigned char* out, unsigned long* length,
                                   const unsigned char* hex);
