#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A fuzzer's input, taken apart from the front. What is missing reads as zeros, or as empty.
class InputT {
 public:
  explicit InputT(std::string_view bytes) : rest_(bytes) {}

  bool IsEmpty() const { return rest_.empty(); }

  std::string_view Take(size_t length) {
    const std::string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view Rest() { return Take(rest_.size()); }

  // Up to the next NUL, which is dropped.
  std::string Text() {
    const std::string text(Take(rest_.find('\0')));
    Take(1);
    return text;
  }

  uint32_t Number(size_t bytes) {
    uint32_t number = 0;
    for (const unsigned char byte : Take(bytes)) number = number << 8 | byte;
    return number;
  }
  uint8_t Byte() { return Number(1); }

 private:
  std::string_view rest_;
};

// Copies on the heap with no room to spare, so that the sanitizer sees one byte too many.

using BufferT = std::vector<unsigned char>;

inline BufferT ExactBytes(std::string_view bytes) { return {bytes.begin(), bytes.end()}; }

template <class Char = unsigned char>
std::vector<Char> ExactText(const std::string& text) {
  return {text.c_str(), text.c_str() + text.size() + 1};
}
