/*
 * Checks result vectors through the library's C-style functions: stepping by hit and by record,
 * adding hits, counting, and combining two vectors. Helpers build a vector from a list of hits and
 * turn each step into a pair of hit and status, so that a walk reads as a series of expected
 * positions. Null, empty, compressed and spilled vectors are covered beside ordinary ones.
 */
#include "manager/manager.h"
#include "support/testindex.h"

namespace {

TestVectorT VectorOf(const HitListT& hits) {
  TestVectorT vector(Must(ftCreateResultVector));
  for (const TestHitT& hit : hits) {
    Must(ftVectorAddHit, vector.get(), hit.record, hit.position, hit.weight);
  }
  // Leaves the vector on its first hit rather than where adding ended.
  Must(ftVectorRewind, vector.get());
  return vector;
}

template <class Step>
std::pair<TestHitT, long> Take(Step step, QueryVectorBaseT* vector) {
  // Nines show up in the comparison if the call leaves an output unset.
  TestHitT hit{9, 9, 9, 9};
  const long status = StatusOf(step, vector, &hit.record, &hit.position, &hit.count, &hit.weight);
  return {hit, status};
}

std::pair<TestHitT, long> At(unsigned long record, unsigned long position, long status = kOk) {
  return {{record, position}, status};
}

std::vector<unsigned long> Counts(const QueryVectorBaseT* vector) {
  std::vector<unsigned long> counts(3, 9);
  Must(ftNumHits, vector, &counts[0], &counts[1], &counts[2]);
  return counts;
}

TEST(Vectors, WalkByHitAndByRecord) {
  const TestVectorT owned = VectorOf({{2, 1, 1, 0.25f}, {2, 4}, {5, 3}, {5, 7}});
  QueryVectorBaseT* const vector = owned.get();
  // Four hits in two records.
  EXPECT_EQ(Counts(vector), (std::vector<unsigned long>{4, 2, 4}));
  const TestHitT first = Take(ftVectorCurrentHit, vector).first;
  // Weight and count are checked here, as At states only record and position.
  EXPECT_EQ(first.weight, 0.25f);
  EXPECT_EQ(first.count, 1u);
  // A step past either end reports the end and stays on the same hit.
  EXPECT_EQ(Take(ftVectorPreviousHit, vector), At(2, 1, kEndOfVector));
  EXPECT_EQ(Take(ftVectorNextRecord, vector), At(5, 3));
  EXPECT_EQ(Take(ftVectorNextHit, vector), At(5, 7));
  EXPECT_EQ(Take(ftVectorNextHit, vector), At(5, 7, kEndOfVector));
  // Going back by record lands on the last hit of the record before, not on its first.
  EXPECT_EQ(Take(ftVectorPreviousRecord, vector), At(2, 4));
  EXPECT_EQ(Take(ftVectorPreviousHit, vector), At(2, 1));
  // The first record number that no longer fits in 32 bits.
  EXPECT_EQ(StatusOf(ftVectorAddHit, vector, 1ul << 32, 1, 1.0f), kBadParameter);
}

TEST(Vectors, NullAndEmptyGiveZeros) {
  const TestVectorT empty = VectorOf({});
  for (QueryVectorBaseT* const vector : {empty.get(), static_cast<QueryVectorBaseT*>(nullptr)}) {
    // Both give zeros, but an empty vector reports success and a null one its end.
    const auto nothing = At(0, 0, vector ? kOk : kEndOfVector);
    EXPECT_EQ(Take(ftVectorCurrentHit, vector), nothing);
    for (const auto step :
         {ftVectorNextHit, ftVectorNextRecord, ftVectorPreviousHit, ftVectorPreviousRecord}) {
      EXPECT_EQ(Take(step, vector), nothing);
    }
    EXPECT_EQ(Counts(vector), std::vector<unsigned long>(3));
    EXPECT_EQ(StatusOf(ftVectorRewind, vector), kOk);
  }
  EXPECT_EQ(StatusOf(ftVectorAddHit, nullptr, 1, 1, 1.0f), kNotAnIndex);
  Must(ftDeleteResultVector, nullptr);
}

// Only a vector that holds its hits can take one. Any other would be written to as if it were one.
TEST(Vectors, OnlyAMaterialisedVectorTakesAHit) {
  ScratchT scratch;
  TestIndexT index(scratch);
  index.Add({"a b", "b"});
  PartitionReaderT& reader = *static_cast<IndexManagerT*>(index)->readers.at(0);
  KeyT key;
  key.Append("Hb");
  BooleanT found = false;
  unsigned long records, count;
  long status = kOk;
  reader.FindKey(key.Bytes(), found, records, count, &status);
  ASSERT_TRUE(found);
  const OwnedVectorT compressed(reader.GetCurrentQueryVector(&status));
  ASSERT_EQ(compressed->kind, kCompressedVectorKind);
  // The plain base object, which has no storage for hits.
  QueryVectorBaseT bare(&status);
  // All that adding a hit might disturb: the counts, the last record added and the current hit.
  const auto state = [](const QueryVectorBaseT& vector) {
    return std::tuple(vector.numRecords, vector.numHits, vector.numStoredHits,
                      vector.lastAddedRecord, vector.current->record, vector.current->position);
  };
  for (QueryVectorBaseT* const vector : {compressed.get(), &bare}) {
    SCOPED_TRACE(vector->kind);
    const auto before = state(*vector);
    EXPECT_EQ(StatusOf(ftVectorAddHit, vector, 3, 1, 1.0f), kNotAnIndex);
    EXPECT_EQ(state(*vector), before);
  }
  // The compressed vector still stands on its first hit, and reads on to its last.
  HitListT walked;
  // Takes the current hit before stepping, so that the first is not skipped.
  for (status = kOk; status == kOk; compressed->NextHit(&status)) {
    walked.push_back({compressed->current->record, compressed->current->position});
  }
  // In "a b" the word is second, in the other record first.
  EXPECT_EQ(walked, (HitListT{{1, 2}, {2, 1}}));

  const struct {
    TestVectorT vector;
    // A new vector holds just the added hit, while the vector of "b" gains record 3 after the two
    // hits it had.
    HitListT hits;
  } materialised[] = {{TestVectorT(Must(ftCreateResultVector)), {{3, 1}}},
                      {index.WordVector("b"), {{1, 2}, {2, 1}, {3, 1}}}};
  for (const auto& [vector, hits] : materialised) {
    Must(ftVectorAddHit, vector.get(), 3, 1, 1.0f);
    Must(ftVectorRewind, vector.get());
    EXPECT_EQ(HitsOf(vector.get()), hits);
  }
}

TEST(Vectors, SpillAfter256Hits) {
  ScratchT scratch;
  HitListT hits;
  // One hit more than the 256 after which a temporary file appears. The hits must read back in
  // order from both sides of that border.
  for (unsigned long record = 1; record <= 257; ++record) hits.push_back({record, 1});
  const TestVectorT vector = VectorOf(hits);
  EXPECT_EQ(scratch.TempFileCount(), 1);
  EXPECT_EQ(HitsOf(vector.get()), hits);
}

TEST(Vectors, RankedResultCountsItsEntries) {
  ScratchT scratch;
  TestIndexT index(scratch);
  index.Add({"a b c d", "a a a", "b", "a c"});
  // Cut to 32 bits this limit would be 1, and the result would hold a single entry.
  Must(ftSetMaxRankedHits, index, (1ul << 32) + 1);
  long status;
  // The word occurs five times, in records 1, 2 and 4, but a ranked result has one entry for each
  // record, and all three counts say so.
  EXPECT_EQ(Counts(index.Query("a", "", &status).get()), std::vector<unsigned long>(3, 3));
}

TEST(Vectors, SetOperations) {
  // The operations match by record, not by position. Both vectors have record 2, at positions 3
  // and 1, so the conjunction keeps both of its hits and the difference removes record 2
  // altogether.
  const HitListT left = {{1, 1}, {2, 3}, {4, 1}}, right = {{2, 1}, {3, 1}}, none;
  const TestVectorT a = VectorOf(left), b = VectorOf(right), empty = VectorOf({});
  const struct {
    QueryVectorBaseT *a, *b;
    // The later cases pass the same vector twice, an empty one, and null, which must act as an
    // empty one without an error.
    HitListT both, either, onlyFirst;
  } cases[] = {{a.get(),
                b.get(),
                {{2, 1}, {2, 3}},
                {{1, 1}, {2, 1}, {2, 3}, {3, 1}, {4, 1}},
                {{1, 1}, {4, 1}}},
               {a.get(), a.get(), left, left, none},
               {a.get(), empty.get(), none, left, left},
               {a.get(), nullptr, none, left, left},
               {nullptr, b.get(), none, right, none},
               {nullptr, nullptr, none, none, none}};
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    const auto apply = [&](auto operation) {
      // The vectors are shared by the operations and cases, so each starts from the first hit.
      // Rewinding null is allowed.
      for (QueryVectorBaseT* const input : {test.a, test.b}) Must(ftVectorRewind, input);
      long status;
      const TestVectorT result(operation(test.a, test.b, &status));
      EXPECT_EQ(status, kOk);
      return HitsOf(result.get());
    };
    EXPECT_EQ(apply(ftVectorAnd), test.both);
    EXPECT_EQ(apply(ftVectorOr), test.either);
    EXPECT_EQ(apply(ftVectorNot), test.onlyFirst);
  }
}

}  // namespace
