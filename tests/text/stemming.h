/*
 * Wraps a stemmer handle so that a test can pass a word and get its stem back as a string. Both
 * overloads fill their output with '?' beforehand, which shows what the call wrote.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/bytes.h"
#include "zarn.h"

// A stemmer handle. Its buffers are no larger than promised, so the sanitizers see an overrun.
class StemmingT {
 public:
  StemmingT() = default;
  StemmingT(const StemmingT&) = delete;
  ~StemmingT() { ftDeleteStemmer(handle_, 0); }

  std::string Stem(std::string_view word, unsigned long language,
                   unsigned long encoding = kEncodingLatin1) {
    std::vector<unsigned char> out(kMaxStemLength + 1, '?');
    unsigned long length = kUnwritten;
    ftStem8BitWord(handle_, out.data(), &length, AsBytes(word.data()), word.size(), language,
                   encoding);
    // Checks the closing zero. A length that was never set, 999, makes at() throw.
    EXPECT_EQ(out.at(length), 0);
    return std::string(AsText(out.data(), length));
  }

  // Gives u"unwritten" when the call leaves its results alone.
  std::u16string Stem(std::u16string_view word, unsigned long language) {
    const std::vector<unsigned short> in(word.begin(), word.end());
    const bool russian = language == kLanguageRussian;
    // A Russian stem gets only as much room as its word, with none for a zero, so the unit after
    // it must still be '?'.
    std::vector<unsigned short> out(russian ? in.size() : kMaxStemLength + 1, '?');
    unsigned long length = kUnwritten;
    ftStemUnicodeWord(handle_, out.data(), &length, in.data(), in.size(), language, 0);
    if (length == kUnwritten) {
      EXPECT_EQ(out, std::vector<unsigned short>(out.size(), '?'));
      return u"unwritten";
    }
    if (length < out.size()) {
      EXPECT_EQ(out[length], russian ? '?' : 0);
    }
    return {out.begin(), out.begin() + length};
  }

 private:
  static constexpr unsigned long kUnwritten = 999;

  long status_ = kOk;
  // Comes after status_, whose initial value would otherwise overwrite what this call reports.
  StemmerT* handle_ = ftCreateStemmer(&status_);
};
