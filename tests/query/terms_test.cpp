/*
 * Runs boolean, ranked and identifier queries on indexes small or regular enough for the answers
 * to be worked out by hand. The fixture gives each test an index of its own; each Add call makes
 * another partition, while record numbers run on from one partition to the next.
 */
#include <numeric>

#include "support/testindex.h"

namespace {

RecordListT Span(unsigned long first, unsigned long last) {
  RecordListT records(last - first + 1);
  std::iota(records.begin(), records.end(), first);
  return records;
}

// Each record holds one word of its own: k1001, k1002 and so on.
TestRecordsT NumberedWords(int count) {
  TestRecordsT records;
  // Up to 8999 words the numbers keep four digits, so text order is record order, and k1011 is
  // record 11 of its partition.
  for (int i = 1; i <= count; ++i) records.emplace_back('k' + std::to_string(1000 + i));
  return records;
}

class Terms : public testing::Test {
 protected:
  ScratchT scratch_;
  TestIndexT index_{scratch_};
};

TEST_F(Terms, AWildcardTakesEveryWordUpToTheLimit) {
  index_.Add(NumberedWords(3000));
  EXPECT_EQ(index_.Records("k*"), Span(1, 3000));

  // The limit belongs to no single index, so it is put back before the first assertion that could
  // leave the test.
  unsigned long limit;
  ftGetMaximumWildcardTestLimit(&limit);
  ftSetMaximumWildcardTestLimit(10);
  const RecordListT records = index_.Records("k*");
  ftSetMaximumWildcardTestLimit(limit);
  ASSERT_FALSE(records.empty());
  EXPECT_LE(records.size(), 10u);
  EXPECT_EQ(records, Span(1, records.size()));
}

TEST_F(Terms, ARangeTakesAHundredWordsOfEachPartition) {
  index_.Add(NumberedWords(150));
  index_.Add(NumberedWords(150));
  // The bounds may come in either order. From k1011, 100 words reach k1110, which is records 11 to
  // 110, and 150 higher in the second partition.
  RecordListT expected = Span(11, 110);
  for (const unsigned long record : Span(161, 260)) expected.push_back(record);
  EXPECT_EQ(index_.Records("z - k1011"), expected);
  EXPECT_EQ(index_.Records("k1150 - z"), (RecordListT{150, 300}));
  EXPECT_EQ(index_.Records("y - z"), RecordListT{});
}

TEST_F(Terms, AnEscapedWildcardIsAnOrdinaryByte) {
  index_.Add({"a*", "ab", "a*b", "a\\b"});
  // The query holds one backslash, which makes the star literal. In the next query the second star
  // is a wildcard that may also match nothing, hence record 1.
  EXPECT_EQ(index_.Records("a\\*"), RecordListT{1});
  EXPECT_EQ(index_.Records("a\\**"), (RecordListT{1, 3}));
  EXPECT_EQ(index_.Records("a\\\\?"), RecordListT{4});
}

TEST_F(Terms, ProximityReportsTheHitsThatItsSweepMeets) {
  // The b at position 4 is two places from either a, so it is the one b left out.
  index_.Add({"b a b b x a b", "a b"});
  EXPECT_EQ(index_.Hits("a w:1 b"),
            (HitListT{{1, 1}, {1, 2}, {1, 3}, {1, 6}, {1, 7}, {2, 1}, {2, 2}}));
}

TEST_F(Terms, AnIdentifierNamesTheNewestRecordThatIsNotDeleted) {
  index_.Add({{"a", "one"}, {"a", "two"}, {"a", "two"}, {"a", "t*"}});
  index_.Add({{"one", "three"}, {"a", "two"}});
  EXPECT_EQ(index_.FindID("one"), 1u);
  EXPECT_EQ(index_.FindID("t*"), 4u);
  EXPECT_EQ(index_.FindID("four"), 0u);
  // Newest first: 6 lies in the second partition, and each deletion uncovers the next older holder
  // of the same identifier.
  for (const unsigned long record : {6, 3, 2}) {
    EXPECT_EQ(index_.FindID("two"), record);
    index_.Delete({record});
  }
  EXPECT_EQ(index_.FindID("two"), 0u);
}

TEST_F(Terms, RankedTermsThatEndAlikeKeepTheirOwnCounts) {
  index_.Add({"rare_ending common_ending", "common_ending", "common_ending", "other"});
  const float apart = index_.Ranked("rare_ending", "rare_ending").at(0).weight +
                      index_.Ranked("common_ending", "rare_ending").at(0).weight;
  EXPECT_FLOAT_EQ(index_.Ranked("rare_ending common_ending").at(0).weight, apart);
}

TEST_F(Terms, ARankedWildcardIsBlindToEarlierQueries) {
  index_.Add({"red", "rose", "blue"});
  const float before = index_.Ranked("r*").at(0).weight;
  index_.Delete({1});
  EXPECT_EQ(index_.Records("r*"), RecordListT{2});
  EXPECT_EQ(index_.Ranked("r*").at(0).weight, before);
}

TEST_F(Terms, ResultsCombineFromWhereTheyStandAndComeRewound) {
  index_.Add({"a b", "a", "b", "b a"});
  const std::pair<decltype(&ftVectorAnd), HitListT> cases[] = {
      {ftVectorAnd, {{4, 1}, {4, 2}}},
      {ftVectorOr, {{1, 2}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}},
      {ftVectorNot, {{2, 1}}},
  };
  for (const auto& [operation, expected] : cases) {
    long status;
    const TestVectorT a = index_.Query("", "a", &status), b = index_.Query("", "b", &status);
    TestHitT hit;
    // Moves a from (1,1) to (2,1), which is why (1,1) is absent from the union; b still stands at
    // (1,2).
    Must(ftVectorNextHit, a.get(), &hit.record, &hit.position, &hit.count, &hit.weight);
    EXPECT_EQ(HitsOf(TestVectorT(Must(operation, a.get(), b.get())).get()), expected);
  }
}

}  // namespace
