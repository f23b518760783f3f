/*
 * Moves integers between memory and the files' big-endian bytes, and views byte buffers as text
 * without copying them.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Reorders an unsigned integer between the machine's byte order and the files' big-endian one.
template <class T>
constexpr T BigEndian(T value) {
  if constexpr (std::endian::native == std::endian::big) return value;
  if constexpr (sizeof(T) == 2) return __builtin_bswap16(value);
  if constexpr (sizeof(T) == 4) return __builtin_bswap32(value);
  if constexpr (sizeof(T) == 8) return __builtin_bswap64(value);
}

// The copy through memcpy lets `bytes` stand at any alignment. The bytes 00 00 01 02 load as the
// 32-bit number 258 on either kind of machine.
template <class T>
T LoadBigEndian(const unsigned char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return BigEndian(value);
}

template <class T>
void StoreBigEndian(unsigned char* bytes, T value) {
  value = BigEndian(value);
  std::memcpy(bytes, &value, sizeof value);
}

// The interface speaks `unsigned char`, the standard library `char`.
inline const char* AsChars(const unsigned char* bytes) {
  return reinterpret_cast<const char*>(bytes);
}
inline const unsigned char* AsBytes(const char* chars) {
  return reinterpret_cast<const unsigned char*>(chars);
}
// The view borrows the bytes and needs no terminating zero; it must not outlive the buffer.
inline std::string_view AsText(const unsigned char* bytes, size_t length) {
  return {AsChars(bytes), length};
}

constexpr bool IsOneOf(char c, std::string_view letters) {
  for (const char letter : letters) {
    if (c == letter) return true;
  }
  return false;
}
