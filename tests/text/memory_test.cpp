// Makes the n-th allocation fail, for every n. No exception may come out, and nothing may leak.
#include <gtest/gtest.h>

#include <string>

#include "storage/bytes.h"
#include "support/starved.h"
#include "text/uruntime.h"
#include "zarn.h"

namespace {

// Request 0 is the first one, so a true result also proves that the creation allocates at all.
TEST(OutOfMemory, GivesNoHandle) {
  long status[3] = {};
  EXPECT_TRUE(Starved(0, [&] { EXPECT_FALSE(ftCreateStemmer(&status[0])); }));
  EXPECT_TRUE(Starved(0, [&] { EXPECT_FALSE(ftCreateHighlightMatcher(&status[1])); }));
  EXPECT_TRUE(Starved(0, [&] { EXPECT_FALSE(ftCreateRobotsTxtParser(&status[2])); }));
  EXPECT_TRUE(Starved(0, [&] { EXPECT_FALSE(ftCreateStopWordList()); }));
  for (const long code : status) EXPECT_EQ(code, kOutOfMemory);

  USN_env* env = nullptr;
  // Each round lets one more allocation through, until the creation needs no more than n. Rounds
  // that fail must leave no environment, and the last one gives the environment that is closed
  // below.
  for (long n = 0; Starved(n, [&] { env = USN_create_env(2, 1, 1); }); ++n) EXPECT_FALSE(env);
  EXPECT_TRUE(env);
  USN_close_env(env);
}

TEST(OutOfMemory, GivesNoStemUntilTheNextTry) {
  const unsigned short word[] = {u'к', u'о', u'т', u'ы'};
  bool starved = true;
  for (long n = 0; starved; ++n) {
    long status = kOk;
    StemmerT* stemmer = ftCreateStemmer(&status);
    unsigned short stem[4];
    // A value that no stem of this word can have. If it is still there after the starved call, the
    // length was not touched.
    unsigned long length = 99;
    const auto stemIt = [&] {
      ftStemUnicodeWord(stemmer, stem, &length, word, 4, kLanguageRussian, 0);
    };
    starved = Starved(n, stemIt);
    EXPECT_EQ(length, starved ? 99u : 3u);
    // The same stemmer is used again with memory at hand, so a failure must not leave it unusable.
    stemIt();
    EXPECT_EQ(length, 3u);
    ftDeleteStemmer(stemmer, 0);
  }
}

TEST(OutOfMemory, LosesNoStopWord) {
  // Many words, so that allocations fail at many different sizes of the list.
  constexpr unsigned kWords = 5000;
  StopListT* list = ftCreateStopWordList();
  for (unsigned i = 0; i < kWords; ++i) {
    const std::string word = std::to_string(i);
    long status = kOk;
    const auto add = [&] { ftAddStopWord(list, AsBytes(word.data()), word.size(), &status); };
    // The word is tried again until it goes in, and after each failure it must be absent.
    for (long n = 0; Starved(n, add); ++n) {
      EXPECT_EQ(status, kOutOfMemory);
      EXPECT_FALSE(ftIsStopWord(list, 0, AsBytes(word.data()), word.size()));
    }
  }
  // An exact count shows that a failed try was not counted as well.
  EXPECT_EQ(ftNumStopWords(list), kWords);
  for (unsigned i = 0; i < kWords; ++i) {
    const std::string word = std::to_string(i);
    ASSERT_TRUE(ftIsStopWord(list, 0, AsBytes(word.data()), word.size())) << word;
  }
  ftDeleteStopWordList(list);
}

TEST(OutOfMemory, DropsOnlyThePatternOrThePathAtHand) {
  long status = kOk;
  WordHighlighterT* matcher = ftCreateHighlightMatcher(&status);
  Starved(0, [&] {
    EXPECT_FALSE(ftAddWildCardPatternToHighlightMatcher(matcher, AsBytes("*"), 1, &status));
  });
  EXPECT_EQ(status, kOutOfMemory);
  EXPECT_FALSE(ftHighlightMatcherMatch(matcher, AsBytes("a"), 1));
  ftDeleteHighlightMatcher(matcher);

  // Either failure costs the long path alone. The path after it is still taken, and the compact
  // form lists the later path first.
  for (const long n : {1, 2}) {
    RobotsT* parser = ftCreateRobotsTxtParser(&status);
    char text[] = "User-Agent: *\nDisallow: /a\nDisallow: /a-path-of-some-length\nDisallow: /b";
    EXPECT_TRUE(Starved(n, [&] { ftParseRobotsTxt(parser, text); }));
    char compact[sizeof text];
    ftOutputCompactRobotsTxt(parser, compact);
    EXPECT_STREQ(compact, "User-Agent: *\nDisallow: /b\nDisallow: /a");
    ftDeleteRobotsTxtParser(parser);
  }
}

}  // namespace
