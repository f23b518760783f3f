/*
 * Tests the highlight matcher, which holds wildcard patterns and tells whether a word fits at
 * least one of them. The fixture gives each test a new matcher and deletes it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/bytes.h"
#include "zarn.h"

namespace {

class Highlighting : public testing::Test {
 protected:
  ~Highlighting() override { ftDeleteHighlightMatcher(matcher); }

  bool Add(std::string_view pattern) {
    return ftAddWildCardPatternToHighlightMatcher(matcher, AsBytes(pattern.data()), pattern.size(),
                                                  &status);
  }
  bool Matches(std::string_view word) {
    return ftHighlightMatcherMatch(matcher, AsBytes(word.data()), word.size());
  }

  // Starts as a failure, so that kOk later proves that the creation wrote it. It must be declared
  // before the matcher, whose initializer uses it.
  long status = kGeneralFailure;
  WordHighlighterT* matcher = ftCreateHighlightMatcher(&status);
};

TEST_F(Highlighting, MatchesAWordAgainstEveryPattern) {
  EXPECT_EQ(status, kOk);
  EXPECT_FALSE(Matches(""));
  for (const char* pattern : {"comp*", "?at", "fox", "\\*", "z**", "q\\u", ""}) {
    EXPECT_TRUE(Add(pattern));
  }
  for (const char* word : {"computer", "comp", "cat", "fox", "*", "zz", ""}) {
    EXPECT_TRUE(Matches(word)) << word;
  }
  for (const char* word : {"Computer", "at", "foxes", "x", "z", "qu", "q\\u"}) {
    EXPECT_FALSE(Matches(word)) << word;
  }
}

TEST_F(Highlighting, RefusesAPatternItCannotHold) {
  EXPECT_TRUE(Add(std::string(256, '?')));
  // One byte over the longest pattern. The refusal leaves the first pattern in place, as the next
  // match shows.
  EXPECT_FALSE(Add(std::string(257, '*')));
  EXPECT_EQ(status, kBadKeyLength);
  EXPECT_TRUE(Matches(std::string(256, 'a')));
  EXPECT_FALSE(Matches(std::string(257, 'a')));
}

}  // namespace
