/*
 * Turns bytes into hexadecimal digits and back. One reader of digit pairs serves every decoder,
 * and a shared loop handles the bare wildcards, the '\' before decoded bytes and the length limit.
 * The three word decoders differ in which bytes they escape and where the length goes.
 */
#include "query/hex.h"

#include <string_view>

#include "storage/pstring.h"

namespace {

constexpr std::string_view kDigits = "0123456789abcdef";
constexpr unsigned kDigitBits = 4;
constexpr unsigned kDigitMask = 0xF;
constexpr unsigned kByteBits = 8;
constexpr unsigned kValueOfA = 10;

unsigned DigitValue(unsigned char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (!IsHexDigit(c)) return 0;
  return kValueOfA + c - (c >= 'a' ? 'a' : 'A');
}

// Decodes the digits at `text` and steps over them, but never over the NUL.
unsigned char TakeByte(const unsigned char*& text) {
  // A lone last digit counts as the high half: "4" gives 0x40.
  const unsigned high = *text ? DigitValue(*text++) : 0;
  const unsigned low = *text ? DigitValue(*text++) : 0;
  return high << kDigitBits | low;
}

// Returns the number of bytes written. A decoded byte that is among `escaped` gets a '\'.
unsigned Decode(unsigned char* out, const unsigned char* hex, std::string_view escaped) {
  if (HasHexPrefix(hex)) hex += kHexPrefixLength;
  unsigned length = 0;
  while (IsHexDigit(*hex) || IsWildcard(*hex) || *hex == 'x' || *hex == 'X') {
    const bool bare = IsWildcard(*hex);
    const unsigned char byte = bare ? *hex++ : TakeByte(hex);
    const bool escape = !bare && IsOneOf(byte, escaped);
    // Room is counted for the '\' and its byte together, so the two are never parted. With "*?"
    // escaped, 0x612a* becomes four bytes: 'a', '\', '*' and the bare '*'.
    if (length + escape >= kMaxKeyLength) break;
    if (escape) out[length++] = '\\';
    out[length++] = byte;
  }
  return length;
}

}  // namespace

void ctohex(unsigned char c, unsigned char* out) {
  out[0] = kDigits[c >> kDigitBits];
  out[1] = kDigits[c & kDigitMask];
}

void Uctohex(unsigned short c, unsigned char* out) {
  ctohex(c >> kByteBits, out);
  ctohex(static_cast<unsigned char>(c), out + 2);
}

void hextoc(unsigned char* out, const unsigned char* in) { *out = TakeByte(in); }

void UHexToC(unsigned short* out, const unsigned char* in) {
  // Read in a statement of its own, because within one expression the two calls could run in
  // either order.
  const unsigned high = TakeByte(in);
  *out = high << kByteBits | TakeByte(in);
}

void BinaryWordToHexWord(unsigned char* out, const unsigned char* in, unsigned long length) {
  *out++ = '0';
  *out++ = 'x';
  for (unsigned long i = 0; i < length; ++i, out += 2) ctohex(in[i], out);
  *out = '\0';
}

void HexWordToBinaryWord(unsigned char* out, const unsigned char* hex) {
  out[0] = Decode(out + 1, hex, "");
}

void HexWordToBinaryWord2(unsigned char* out, const unsigned char* hex) {
  out[0] = Decode(out + 1, hex, "*?\\");
}

void HexWordToBinaryWord8(unsigned char* out, unsigned long* length, const unsigned char* hex) {
  *length = Decode(out, hex, "*?");
}
