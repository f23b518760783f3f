/*
 * Tests the database that stores two counts for each word. Write builds a complete file with a
 * writer of its own, Open adds such a file to the shared database object, and Find returns the
 * counts summed over the files opened so far. Create, StartAdditions, AddKey in ascending order
 * and EndAdditions is the sequence that writing needs.
 */
#include "storage/statsdb.h"

#include <map>

#include "storage/helpers.h"

namespace {

using Counts = std::pair<unsigned long, unsigned long>;

class Statistics : public testing::Test {
 protected:
  std::string Write(const char* name, const std::map<std::string, Counts>& words) {
    StatsDatabaseT writer;
    writer.Create(scratch.Path(name).c_str(), &status);
    writer.StartAdditions(&status);
    // The map hands out its words in ascending order, which AddKey requires.
    for (const auto& [word, counts] : words) {
      writer.AddKey(Key(word).Bytes(), counts.first, counts.second, &status);
    }
    writer.EndAdditions(&status);
    EXPECT_EQ(status, kOk);
    // The writer still exists here, so EndAdditions must already have put everything on disk.
    return ReadWholeFile(scratch.Path(name));
  }
  long Open(std::string_view name) {
    database.Open(scratch.Path(name).c_str(), &status);
    return status;
  }
  Counts Find(std::string_view word) {
    // The nines would show if a lookup left its outputs unset; an unknown word has to come back as
    // two zeros.
    Counts counts = {9, 9};
    BooleanT found;
    database.FindKey(Key(word).Bytes(), &counts.first, &counts.second, &found, &status);
    EXPECT_EQ(status, kOk);
    EXPECT_EQ(found, counts.first > 0);
    return counts;
  }

  ScratchT scratch;
  StatsDatabaseT database;
  long status = kOk;
};

}  // namespace

TEST_F(Statistics, KnownBytes) {
  // Fixed bytes catch a change of format that writer and reader share, which a test that only
  // reads back its own files would miss.
  const std::string bytes = Write("a", {{"", {5, 5}}, {"a", {0, 0}}, {"b", {3, 7}}, {"c", {2, 1}}});
  EXPECT_EQ(Hex(bytes.substr(0, 16)), "DE 39 C7 AF 05 C7 A3 E0 00 00 00 00 00 00 00 28");
  EXPECT_EQ(Hex(bytes.substr(44, 17)), "01 01 61 01 C0 01 00 62 02 56 80 01 00 63 01 48 00");
}

TEST_F(Statistics, CountsAreSummedOverTheOpenFiles) {
  std::map<std::string, Counts> many = {{"fox", {3, 7}}};
  for (unsigned long i = 1; i <= 3000; ++i) many[std::to_string(i)] = {i, i * i};
  Write("many", many);
  Write("none", {});
  Write("few", {{"fox", {1, 2}}, {"owl", {UINT32_MAX, UINT32_MAX}}});
  for (const char* name : {"many", "none", "few"}) ASSERT_EQ(Open(name), kOk);
  // This has to come before owl and yak are added to the map, while its size is still that of the
  // first file.
  EXPECT_EQ(database.NumKeysInFirstStatsDB(), many.size());
  // The sums are 3 + 1 and 7 + 2. The largest 32-bit counts of owl must pass through unchanged,
  // and yak is in no file.
  many["fox"] = {4, 9};
  many["owl"] = {UINT32_MAX, UINT32_MAX};
  many["yak"] = {0, 0};
  for (const auto& [word, counts] : many) ASSERT_EQ(Find(word), counts) << word;
  database.Close(&status);
  EXPECT_EQ(database.NumKeysInFirstStatsDB(), 0u);
}

TEST_F(Statistics, TheCacheOutlivesTheFilesAndEmptiesWhenCrowded) {
  Write("a", {{"fox", {3, 7}}, {"owl", {1, 2}}});
  // After the close only the cache can answer. With one slot, owl has displaced fox; with none,
  // both are gone, including what the round before had cached.
  for (const unsigned long slots : {50, 1, 0}) {
    database.ResizeCache(slots, &status);
    EXPECT_EQ(database.GetCacheSize(), slots);
    ASSERT_EQ(Open("a"), kOk);
    EXPECT_EQ(Find("fox"), Counts(3, 7));
    EXPECT_EQ(Find("owl"), Counts(1, 2));
    database.Close(&status);
    EXPECT_EQ(Find("owl"), slots > 0 ? Counts(1, 2) : Counts());
    EXPECT_EQ(Find("fox"), slots > 1 ? Counts(3, 7) : Counts());
  }
}

TEST_F(Statistics, AFailedOpenAddsNothing) {
  const std::string bytes = Write("sound", {{"fox", {1, 1}}});
  WriteWholeFile(scratch.Path("foreign"), "x" + bytes);
  WriteWholeFile(scratch.Path("cut"), bytes.substr(0, 5000));
  EXPECT_EQ(Open("missing"), kOpenFailed);
  EXPECT_EQ(Open("foreign"), kNotAnIndex);
  EXPECT_EQ(Open("cut"), kReadFailed);
  // A name this long reports success but, as the sum at the end shows, adds no counts.
  EXPECT_EQ(Open(std::string(2049, 'n')), kOk);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Open("sound"), kOk);
  // Sixteen files is the limit. The sum of 16 proves that none of the failed opens took a place or
  // added a count.
  EXPECT_EQ(Open("sound"), kOpenFailed);
  EXPECT_EQ(Find("fox"), Counts(16, 16));
}

TEST_F(Statistics, WritingReportsItsFailures) {
  database.Create(scratch.Path("no/such").c_str(), &status);
  EXPECT_EQ(status, kOpenFailed);
  database.Create(scratch.Path("a").c_str(), &status);
  database.StartAdditions(&status);
  // The second word sorts before the first, which the writer refuses.
  for (const char* word : {"owl", "fox"}) database.AddKey(Key(word).Bytes(), 1, 1, &status);
  EXPECT_EQ(status, kWriteFailed);
}
