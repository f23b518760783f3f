#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

// A text file, read some number of times over.
struct TextT {
  std::string path;
  int copies = 1;
};

// Every engine takes a word of this length, in a record and in a query. A longer one is cut.
constexpr size_t kLongestWord = 64;

// Streams a text. A word is a run of ASCII letters and digits, in lower case; a line of nothing but
// blanks ends a record. A record without words is passed over.
template <class OnWord, class OnRecordEnd>
void ReadText(const TextT& text, OnWord onWord, OnRecordEnd onRecordEnd) {
  char word[kLongestWord];
  size_t length = 0;
  bool blankLine = true;
  bool recordHasWords = false;
  const auto take = [&](char c) {
    const char lower = static_cast<char>(c | ('a' - 'A'));
    if ((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9')) {
      if (length < kLongestWord) word[length++] = lower;
      return;
    }
    if (length > 0) {
      onWord(std::string_view(word, length));
      length = 0;
      recordHasWords = true;
      blankLine = false;
    }
    if (c != '\n') {
      blankLine &= c == ' ' || c == '\t' || c == '\r';
      return;
    }
    if (blankLine && recordHasWords) {
      onRecordEnd();
      recordHasWords = false;
    }
    blankLine = true;
  };

  for (int copy = 0; copy < text.copies; ++copy) {
    std::ifstream in(text.path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + text.path);
    char chunk[16384];
    while (in.read(chunk, sizeof chunk).gcount() > 0) {
      for (const char c : std::string_view(chunk, in.gcount())) take(c);
    }
    for (const char c : {'\n', '\n'}) take(c);
  }
}
