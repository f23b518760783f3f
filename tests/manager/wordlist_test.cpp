// The walk over the words of all partitions, the statistics file, and stored records.
#include "storage/pstring.h"
#include "storage/statsdb.h"
#include "support/testindex.h"

namespace {

// Checks the merged word list of several partitions, the statistics file written from it, and the
// reading of stored data and identifiers. The fixture keeps one cursor, key and pair of counts,
// which finding and stepping update and later calls continue from, so the order of calls within a
// test matters. Its three sessions mix words with fields, numbers and identifiers that must stay
// out of the list, and the second has no word at all.
KeyT KeyOf(std::string_view word) {
  KeyT key;
  key.Append(word);
  return key;
}

class WordList : public testing::Test {
 protected:
  // Fields, numbers and identifiers make keys that sort before, between and after the words.
  void Fill() {
    index.Add({{"<Aaa b b #n=1 Aaa>", "zz"}, "d b"});
    index.Add({{"<zone #z=5 zone>", "c"}});
    index.Add({"<G c G>", "d f"});
  }
  TestWordT AtCursor() {
    Must(ftCurrentKey, index, &cursor, key.Bytes(), &records, &hits);
    return {std::string(key.Text()), records, hits};
  }
  template <class Step>
  long Take(Step step) {
    return StatusOf(step, index, &cursor, key.Bytes(), &records, &hits);
  }
  bool Find(const std::string& word) {
    // Preset so that a call that leaves it alone does not pass for "not found".
    BooleanT found = -1;
    Must(ftFindKey, index, &cursor, KeyOf(word).Bytes(), &found, &records, &hits);
    return found;
  }

  ScratchT scratch;
  TestIndexT index{scratch};
  // The word b occurs twice in record 1 and once in record 2. The identifier "c" of record 3 does
  // not add to the word c, which is in record 4 only.
  const WordListT words = {{"b", 2, 3}, {"c", 1, 1}, {"d", 2, 2}, {"f", 1, 1}};
  DictionaryCursorT cursor{};
  KeyT key;
  unsigned long records = 0, hits = 0;
};

TEST_F(WordList, WalksExactlyTheWordsBothWays) {
  // Run before the index has any session, where there is nothing to step back to.
  EXPECT_EQ(Take(ftPreviousKey), kEndOfWordList);
  Fill();
  EXPECT_EQ(index.Words(), words);

  ASSERT_TRUE(Find("f"));
  EXPECT_EQ(Take(ftNextKey), kEndOfWordList);
  // At the end the key stays on the last word and both counts become zero.
  EXPECT_EQ((TestWordT{std::string(key.Text()), records, hits}), (TestWordT{"f", 0, 0}));
  WordListT backwards;
  // The cursor has not moved from "f", so the walk back starts with it. Inserting at the front
  // restores ascending order.
  do backwards.insert(backwards.begin(), AtCursor());
  while (Take(ftPreviousKey) == kOk);
  EXPECT_EQ(backwards, words);
  // The failed step back leaves the cursor on the first word.
  EXPECT_EQ(AtCursor(), words.front());
}

TEST_F(WordList, FindStandsOnTheWordOrTheNext) {
  Fill();
  const struct {
    std::string sought;
    TestWordT at;
  } cases[] = {{"", words[0]},    {"b", words[0]},   {"bb", words[1]},
               {"d", words[2]},   {"e", words[3]},   {std::string(255, 'c'), words[2]},
               {"g", {"", 0, 0}}, {"zz", {"", 0, 0}}};
  for (const auto& [sought, at] : cases) {
    // A value that no word has, to show that the count is left alone when the word is not found.
    hits = 99;
    const bool found = Find(sought);
    EXPECT_EQ(found, sought == at.text) << sought;
    EXPECT_EQ(hits, found ? at.hits : 99) << sought;
    // A missing word leaves the cursor on the next greater one: "bb" on "c", and 255 times "c" on
    // "d". Past "f" there is none, so the key is empty and the counts are zero.
    EXPECT_EQ(AtCursor(), at) << sought;
  }
}

TEST_F(WordList, HitsAreGlobalAndIncludeDeletedRecords) {
  Fill();
  index.Delete({2});
  // The last partition follows three records, so its second record is number 5. Record 2 is listed
  // although deleted.
  EXPECT_EQ(index.WordHits("d"), (HitListT{{2, 1}, {5, 1}}));
  // An absent word gives an empty vector, not null.
  EXPECT_NE(index.WordVector("absent"), nullptr);
  EXPECT_EQ(index.WordHits("absent"), HitListT{});
}

TEST_F(WordList, StatisticsFileHoldsEveryWord) {
  const std::string path = scratch.Path("statistics");
  // First with no sessions, then filled, writing to the same path both times.
  for (const WordListT& expected : {WordListT{}, words}) {
    if (!expected.empty()) Fill();
    Must(ftOutputStatsFile, index, AsBytes(path.c_str()));
    StatsDatabaseT database;
    long status = kOk;
    database.Open(path.c_str(), &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(database.NumKeysInFirstStatsDB(), expected.size());
    for (const TestWordT& word : expected) {
      BooleanT found;
      database.FindKey(KeyOf(word.text).Bytes(), &records, &hits, &found, &status);
      EXPECT_EQ((TestWordT{word.text, records, hits}), word);
    }
  }
  // The path is an existing file, so nothing can be created beneath it.
  EXPECT_EQ(StatusOf(ftOutputStatsFile, index, AsBytes((path + "/x").c_str())), kOpenFailed);
}

TEST(StoredRecords, OnlyWhatExistsIsRead) {
  ScratchT scratch;
  TestIndexT index(scratch, {.codes = {kParamVariableRecordData, kParamVariableRecordID}});
  TestIndexT bare(scratch, {}, "bare");
  unsigned char buffer[4];
  unsigned long length;
  ZarnDataCursorT cursor;
  const auto expectRefused = [&](IndexManagerT* manager, unsigned long record, long status) {
    EXPECT_EQ(StatusOf(ftRetrieveRecordData, manager, buffer, 4, &length, record, &cursor), status);
    EXPECT_EQ(StatusOf(ftRetrieveRecordID, manager, buffer, 4, &length, nullptr, record), status);
  };
  // Nothing has been added to this index yet, so there is no session to read from.
  expectRefused(index, 1, kNoRetrievalSession);
  bare.Add({"a"});
  expectRefused(bare, 1, kNoRecordData);
  index.Add({{"a", "first", "0123456789"}});
  index.Add({{"a", "second", "abcdefghij"}});
  // Records run from 1 to 2. The last value, cut to 32 bits, would be the valid record 1.
  for (const unsigned long record : {0ul, 3ul, (1ul << 32) + 1}) {
    expectRefused(index, record, kBadParameter);
  }

  Must(ftRetrieveRecordData, index, buffer, 4, &length, 2, &cursor);
  // Partitions count from 0 and records from 1. Four of the ten bytes are delivered, so the end is
  // not reached.
  EXPECT_EQ(
      (std::vector{cursor.partition, cursor.record, cursor.total, cursor.delivered, cursor.end}),
      (std::vector<uint32_t>{1, 2, 10, 4, 0}));
  for (const auto field : {&ZarnDataCursorT::partition, &ZarnDataCursorT::record,
                           &ZarnDataCursorT::position, &ZarnDataCursorT::total}) {
    ZarnDataCursorT forged = cursor;
    // Far beyond anything stored. A cursor comes back from the caller, so each of these fields
    // must be checked before the read goes on.
    forged.*field = 1u << 30;
    EXPECT_LT(StatusOf(ftRetrieveMoreRecordData, index, buffer, 4, &length, &forged), kOk);
  }

  // Room for "0x", two digits for each byte and the closing zero.
  unsigned char hex[2 * sizeof buffer + 3];
  Must(ftRetrieveRecordID, index, buffer, sizeof buffer, &length, hex, 2);
  // The six-letter identifier is cut to the buffer, and the hexadecimal form covers just the
  // delivered bytes.
  EXPECT_EQ(AsText(buffer, length), "seco");
  EXPECT_STREQ(AsChars(hex), "0x7365636f");
  // Without a buffer the call reports the full length, so a caller can ask for the size first.
  Must(ftRetrieveRecordID, index, nullptr, 0, &length, nullptr, 2);
  EXPECT_EQ(length, 6u);
}

}  // namespace
