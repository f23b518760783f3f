#pragma once

#include <string_view>

#include "storage/bytes.h"
#include "zarn.h"

// Words and keys travel as length-prefixed strings: a length byte, then that many bytes of any
// value, with no terminator.
constexpr unsigned kMaxKeyLength = 255;
constexpr unsigned kKeyBufferSize = kMaxKeyLength + 1;

// The first byte of a dictionary key says what it is. Field marks carry no type byte.
constexpr unsigned char kWordKeyType = 'H';
constexpr unsigned char kNumberKeyType = 'N';
constexpr unsigned char kRecordIDKeyType = 'm';

inline std::string_view KeyText(const unsigned char* key) { return AsText(key + 1, key[0]); }

inline void CopyKey(unsigned char* to, const unsigned char* from) {
  std::memmove(to, from, from[0] + 1u);
}

// A length-prefixed string that owns its bytes.
class KeyT {
 public:
  KeyT() { bytes_[0] = 0; }

  // Each returns false, and changes nothing, when the key would grow beyond kMaxKeyLength.
  bool Append(std::string_view text) {
    if (text.size() > kMaxKeyLength - bytes_[0]) return false;
    text.copy(reinterpret_cast<char*>(bytes_) + 1 + bytes_[0], text.size());
    bytes_[0] += text.size();
    return true;
  }
  bool Append(unsigned char byte) { return Append(AsText(&byte, 1)); }

  unsigned char* Bytes() { return bytes_; }
  const unsigned char* Bytes() const { return bytes_; }
  std::string_view Text() const { return KeyText(bytes_); }

 private:
  unsigned char bytes_[kKeyBufferSize];
};

// The key of a word, cut if there is no room for all of it.
inline KeyT WordKey(const unsigned char* word) {
  KeyT key;
  key.Append(kWordKeyType);
  key.Append(KeyText(word).substr(0, kMaxKeyLength - 1));
  return key;
}

// The order of every sorted structure: unsigned bytes, then the shorter first. The result is the
// difference of the first bytes that differ, or else of the lengths.
ZARN_API int pstrcmp(const void* a, const void* b);
ZARN_API int PStrCmpH(const void* a, const void* b);

// Case-blind comparisons in the current locale; each gives -1, 0 or 1.
ZARN_API int MemICmp(const void* a, const void* b, unsigned long n);
ZARN_API int StrICmp(const void* a, const void* b);
// After n equal characters, the bytes that follow decide, compared as they stand.
ZARN_API int StrNICmp(const void* a, const void* b, unsigned long n);
ZARN_API void StrLwr(char* s);

// Debugging aids that print a length-prefixed string; the first two begin a new line.
ZARN_API void PrintPString(const unsigned char* string);
ZARN_API void printpstring(const unsigned char* string);
ZARN_API void printPstring(const unsigned char* string);
ZARN_API void PrintPascalString(const unsigned char* string);
