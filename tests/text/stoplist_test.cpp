/*
 * Checks the stop word list through a fixture that owns one list and a scratch directory. Words go
 * in one by one with Add or from a file with AddLines, and Has looks them up.
 */
#include "text/stoplist.h"

#include <gtest/gtest.h>

#include "storage/bytes.h"
#include "support/scratch.h"

namespace {

class StopList : public testing::Test {
 protected:
  ~StopList() override { ftDeleteStopWordList(list); }

  void Add(std::string_view word) {
    // Starts as a failure, so that kOk can only come from the call.
    long status = kGeneralFailure;
    ftAddStopWord(list, AsBytes(word.data()), word.size(), &status);
    EXPECT_EQ(status, kOk);
  }

  long AddFile(const std::string& path) {
    long status = kFound;
    ftAddStopWordList(list, path.c_str(), &status);
    return status;
  }

  long AddLines(std::string_view lines) {
    WriteWholeFile(scratch.Path("words"), lines);
    return AddFile(scratch.Path("words"));
  }

  bool Has(std::string_view word) {
    return ftIsStopWord(list, 0, AsBytes(word.data()), word.size());
  }

  ScratchT scratch;
  StopListT* list = ftCreateStopWordList();
};

TEST_F(StopList, FindsExactlyTheWordsAdded) {
  EXPECT_FALSE(Has("the"));
  // Repeats are counted each time, and so is the empty word, though it is never found: 1000 + 1
  // makes 1001.
  for (int i = 0; i < 1000; ++i) Add("the");
  Add("");
  EXPECT_EQ(ftNumStopWords(list), 1001u);
  EXPECT_FALSE(Has("The"));
  EXPECT_FALSE(Has(""));
  // The numbers are the start and the end of the word, not its length: "the" runs from 3 up to 6.
  EXPECT_EQ(ftIsStopWord(list, 3, AsBytes("of the sea"), 6), 1);
  EXPECT_EQ(ftIsStopWord(list, 3, AsBytes("of the sea"), 7), 0);
  EXPECT_EQ(ftIsStopWord(list, 6, AsBytes("of the sea"), 3), 0);
}

TEST_F(StopList, KeepsEveryWordAsItGrows) {
  for (int i = 0; i < 100000; i += 2) Add(std::to_string(i));
  long status = kOk;
  list->ExpandStopList(&status);
  EXPECT_EQ(status, kOk);
  EXPECT_EQ(ftNumStopWords(list), 50000u);
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(Has(std::to_string(i)), i % 2 == 0) << i;
}

TEST_F(StopList, TellsApartWordsWithTheSameFirstHash) {
  // The first hash sees "ae" and "ba" as the same.
  const auto word = [](int bits) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += bits >> i & 1 ? "ae" : "ba";
    return text;
  };
  for (int bits = 0; bits < 40; ++bits) Add(word(bits));
  // All 64 words share their first hash, so the 24 that were not added must be told apart by other
  // means.
  for (int bits = 0; bits < 64; ++bits) EXPECT_EQ(Has(word(bits)), bits < 40) << bits;
}

TEST_F(StopList, ReadsAWordFromEachLine) {
  // The line of 259 + 41 characters is too long for one word and is split in two. The blank line
  // adds an empty word, which makes seven with the six looked up below.
  const std::string head(259, 'h'), rest(41, 'r'), binary("a\0b", 3);
  EXPECT_EQ(AddLines("#no\nthe\tarticle\r\n\n of \r\n" + head + rest + "\n" + binary + "\nlast"),
            kOk);
  EXPECT_EQ(ftNumStopWords(list), 7u);
  for (const std::string& word : {head, rest, binary, {"the"}, {" of "}, {"last"}}) {
    EXPECT_TRUE(Has(word)) << word;
  }
  for (const char* word : {"#no", "no", "article", "of", "a"}) EXPECT_FALSE(Has(word)) << word;
}

TEST_F(StopList, SaysWhyAFileAddedNothing) {
  EXPECT_EQ(AddFile(scratch.Path("missing")), kOpenFailed);
  EXPECT_EQ(AddFile(scratch.Path()), kReadFailed);
  // With no word to add, the status keeps the kFound that AddFile put there.
  EXPECT_EQ(AddLines("# the status stays as it was\n"), kFound);
  EXPECT_EQ(ftNumStopWords(list), 0u);
}

}  // namespace
