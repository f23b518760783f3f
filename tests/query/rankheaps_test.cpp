/*
 * Checks a cache of term counts and three heaps whose entries start at slot 1: one of query
 * vectors, and two of records with scores. The heap tests insert out of order and then read the
 * public slots back. The scored heaps need one step before their slots can be compared in order:
 * qsort for RankedHeapT, EndInsertions for RankingHeapT.
 */
#include "query/rankheaps.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "query/wordcounts.h"
#include "storage/bytes.h"

namespace {

using testing::ElementsAre;

TEST(WordCountCache, TellsTermsApartByTextAndIsNeverFull) {
  // The number leads and the tail is shared, so terms differ only near their start.
  const auto term = [](unsigned long i) { return std::to_string(i) + "the same sixteen bytes"; };
  WordCountCacheT cache;
  long status = kOk;
  cache.SetCacheSize(2, &status);
  // Each of the 100 terms is added twice, so term 7 ends at a sum of 14 from 2 additions.
  for (unsigned long i = 0; i < 200; ++i) {
    const std::string word = term(i % 100);
    cache.AddWordCount(AsBytes(word.data()), word.size(), i % 100, 1, &status);
  }
  // Term 100 was never added; the preset 9s show that a miss writes zeros, by text and by the
  // returned index alike.
  for (unsigned long i = 0; i <= 100; ++i) {
    const std::string word = term(i);
    const auto expected = i < 100 ? std::pair(2 * i, 2ul) : std::pair(0ul, 0ul);
    std::pair byText(9ul, 9ul), byIndex = byText;
    const long index = cache.GetWordCount(AsBytes(word.data()), word.size(), &byText.first,
                                          &byText.second, &status);
    cache.GetWordCount(index, &byIndex.first, &byIndex.second, &status);
    EXPECT_EQ(byText, expected);
    EXPECT_EQ(byIndex, expected);
  }
  EXPECT_EQ(status, kOk);

  unsigned long key = 0, second = 0;
  cache.HashWord(AsBytes("ab"), 2, &key, &second);
  // 'a' is 97 and 'b' is 98, so the key is 96 * 4 + 97 = 481.
  EXPECT_EQ(key, 96u * 4 + 97);
}

TEST(IndexManHeap, OrdersByRecordAndFreesWhatIsLeft) {
  constexpr uint32_t kVectors = 3001;
  IndexManHeapT heap;
  long status = kOk;
  for (uint32_t i = 0; i < kVectors; ++i) {
    auto* vector = new QueryVectorBaseT(&status);
    // 7 and 3001 share no factor, so each record from 0 to 3000 comes up once, out of order: i =
    // 429 gives 2.
    vector->current->record = i * 7 % kVectors;
    heap.InsertIntoVectorHeap(vector);
  }
  for (uint32_t record = 0; record < 100; ++record) {
    // The root is taken over before the removal puts another vector in slot 1.
    const OwnedVectorT top(heap.slots[1]);
    EXPECT_EQ(top->current->record, record);
    EXPECT_EQ(heap.DeleteMinFromVectorHeap(), 1);
  }
  heap.FreeAllVectors();
  EXPECT_EQ(heap.DeleteMinFromVectorHeap(), 0);
  EXPECT_EQ(heap.count, 0u);
}

TEST(RankedHeap, KeepsOneFewerThanItsCapacity) {
  const std::pair<unsigned long, std::vector<uint32_t>> cases[] = {
      {0, {}}, {1, {}}, {2, {2}}, {4, {2, 4, 3}}, {~0ul, {2, 5, 4, 3, 1}}};
  for (const auto& [capacity, best] : cases) {
    RankedHeapT heap(capacity);
    for (const RankedRecList candidate : {RankedRecList{1, .2f}, {2, .9f}, {3, .5f}, {4, .7f}}) {
      heap.InsertIntoHeap(&candidate);
    }
    const RankedRecList late{5, .8f};
    EXPECT_EQ(heap.InsertIntoHeap(&late), capacity == 2 || capacity == 4 ? -1 : 1);
    std::qsort(&heap.entries[1], heap.count, sizeof(RankedRecList), heapcompare);
    std::vector<uint32_t> records;
    for (uint32_t slot = 1; slot <= heap.count; ++slot)
      records.push_back(heap.entries[slot].record);
    EXPECT_EQ(records, best) << capacity;
  }
}

TEST(RankingHeap, SortsTheBestByScoreThenByHigherRecord) {
  const auto best = [](unsigned long maximum) {
    RankingHeapT heap;
    long status = kOk;
    heap.SetMaxRankedSearchResults(maximum, &status);
    heap.StartInsertions();
    // Records 3 and 7 tie at .5 and 3 goes in first, yet 7 must come out ahead.
    for (const auto& [record, score] : {RankingElementT{9, .2f}, {3, .5f}, {1, .9f}, {7, .5f}}) {
      heap.InsertRecord(record, score, &status);
    }
    heap.EndInsertions();
    std::vector<uint32_t> records;
    for (uint32_t slot = 1; slot <= heap.count; ++slot)
      records.push_back(heap.elements[slot].record);
    return records;
  };
  EXPECT_THAT(best(0), ElementsAre());
  EXPECT_THAT(best(3), ElementsAre(1, 7, 3));
  EXPECT_THAT(best(~0ul), ElementsAre(1, 7, 3, 9));

  const RankingElementT high{7, .5f}, low{3, .5f};
  EXPECT_EQ(RankingElementCompare(&high, &low), -1);
  EXPECT_EQ(RankingElementCompare(&low, &high), 1);
}

}  // namespace
