/*
 * Tests a vector of term hits that keeps a small block in memory and spills to a temporary file
 * beyond it, along with the comparing and chaining done by its base type. Vectors are built hit by
 * hit and read back from the start, and the result is compared with the plain array that went in.
 * For random moves, an index into that array serves as the model and is moved in step with the
 * vector. One status variable of the fixture passes through these calls, so its value carries over
 * from one to the next.
 */
#include "read/lists.h"
#include "read/uncompressed.h"

namespace {

// A vector made as in Filled takes this many hits before it needs a temporary file, so this number
// and the size given there have to change together.
constexpr size_t kSlots = 6;

class Vector : public ListFixtureT {
 protected:
  std::unique_ptr<UncompressedQueryVectorT> Filled(const PostingsT& hits) {
    auto vector = std::make_unique<UncompressedQueryVectorT>(100, &status);
    for (const TermInstanceT& hit : hits) vector->AddInstance(&hit, &status);
    return vector;
  }
  PostingsT Walk(QueryVectorBaseT& vector) {
    PostingsT hits;
    // Callers come here with the end status of an earlier walk still set, so the loop depends on
    // Rewind to replace it.
    for (vector.Rewind(&status); status == kOk; vector.NextHit(&status)) {
      hits.push_back(*vector.current);
    }
    return hits;
  }

  HitRecT hit{};
};

// Makes one random move on a vector and on its model, and gives the status to expect.
long MoveBoth(UncompressedQueryVectorT& vector, const PostingsT& hits, size_t& at,
              std::mt19937& random, long* status) {
  const uint32_t record = hits[at].record;
  // Running off the end leaves the current hit on the last one: with 5 hits, a move to index 7
  // puts at on 4 and expects kEndOfVector.
  const auto forwardTo = [&](size_t index) {
    at = std::min(index, hits.size() - 1);
    return index < hits.size() ? kOk : kEndOfVector;
  };
  const auto backBefore = [&](size_t index) {
    at = index > 0 ? index - 1 : 0;
    return index > 0 ? kOk : kEndOfVector;
  };
  *status = kOk;
  switch (HitRecT hit; random() % 6) {
    case 0:
      vector.NextHit(status);
      return forwardTo(at + 1);
    case 1:
      vector.NextRecord(status);
      return forwardTo(IndexAt(hits, Place(record + 1, 0)));
    case 2:
      hit = {uint32_t(record + random() % 9), uint32_t(random() % 9)};
      vector.NextHit(hit.record, hit.position, status);
      // The vector goes at least one hit forward, even when the target lies at or before the
      // current hit. That happens when the record stays the same and the drawn position is low.
      return forwardTo(std::max(at + 1, IndexAt(hits, Place(hit.record, hit.position))));
    case 3:
      vector.PreviousHit(&hit, status);
      EXPECT_EQ(Place(hit.record, hit.position), Place(*vector.current));
      return backBefore(at);
    case 4:
      vector.PreviousRecord(status);
      // Goes to the last hit of the record before. With hits in records 4, 4 and 6 and at on 2,
      // the first hit of record 6 has index 2, so at becomes 1; from record 4 the index is 0 and
      // the move fails.
      return backBefore(IndexAt(hits, Place(record, 0)));
    default:
      if (random() % 8 > 0) return kOk;
      vector.Rewind(status);
      return forwardTo(0);
  }
}

}  // namespace

TEST_F(Vector, ComparisonsHoldForEqualHitsAndCountMatches) {
  QueryVectorBaseT a(&status), b(&status);
  EXPECT_TRUE(a < b && b > a && a > b);
  EXPECT_EQ(a.matchCount, 2u);
  a.currentHit = {7, 9, 1.0f, 1};
  b.currentHit = {7, 3, 1.0f, 1};
  // Equal hits satisfy both operators, but here position 9 lies behind 3 and both are false. The
  // match count still grows, because the records are equal.
  EXPECT_FALSE(a < b || b > a);
  EXPECT_EQ(a.matchCount, 3u);
  a.NextHit(&status);
  a.currentHit.record = 6;
  EXPECT_TRUE(a < b);
  EXPECT_EQ(a.matchCount, 1u);
}

TEST_F(Vector, LogicalAppendChains) {
  QueryVectorBaseT a(&status), x(&status), y(&status);
  x.listRecordCount = 3;
  y.listRecordCount = 5;
  a.LogicalAppend(&x);
  a.LogicalAppend(&y);
  // The second append goes behind x, not in its place, and the record count is 5 rather than the
  // sum of 3 and 5.
  EXPECT_EQ(std::tuple(a.appendNext, x.appendNext, a.appendTail, a.listRecordCount),
            std::tuple(&x, &y, &y, 5));
}

TEST_F(Vector, AnEmptyOneGoesNowhere) {
  const auto vector = Filled({});
  for (int rewound = 0; rewound < 2; ++rewound, vector->Rewind(&status)) {
    vector->Current(&hit, &status);
    EXPECT_EQ(status, kNoCurrentHit);
    for (auto step :
         {&UncompressedQueryVectorT::NextRecord, &UncompressedQueryVectorT::PreviousRecord}) {
      (*vector.*step)(&(status = kOk));
      EXPECT_EQ(status, kEndOfVector);
    }
    vector->NextHit(1, 1, &status);
    EXPECT_EQ(status, kEndOfVector);
  }
}

TEST_F(Vector, CountsOnlyWhatAdvances) {
  // Record 4 comes after record 5 and so does not count as a new record, though its hit is stored
  // like the others.
  const auto vector = Filled({{5, 3, 1, 1}, {5, 3, 1, 1}, {4, 9, 1, 1}, {6, 1, 1, 1}});
  EXPECT_EQ(std::tuple(vector->numStoredHits, vector->numRecords, vector->numHits),
            std::tuple(4, 2, 3));
}

TEST_F(Vector, SpillsOnlyBeyondItsBlockAndWalksBothWays) {
  // The counts lie on both sides of one full block and of two, and the last needs many blocks.
  for (const size_t count : {1, 5, 6, 7, 12, 13, 2000}) {
    PostingsT hits = RandomPostings(WordMode, count, random);
    hits.back().weight = 0.25f;
    const auto vector = Filled(hits);
    EXPECT_EQ(scratch.TempFileCount(), count > kSlots);
    vector->NextHit(&status);
    EXPECT_EQ(status, kEndOfVector) << "until it is rewound it stands behind its last hit";

    PostingsT backwards;
    // Nothing has been current yet, so the first step back gives the last hit itself. After a
    // rewind it differs: a vector that ran off its end still stands on the last hit, and a step
    // back gives the one before.
    for (vector->PreviousHit(&hit, &(status = kOk)); status == kOk;
         vector->PreviousHit(&hit, &status)) {
      backwards.push_back(*vector->current);
    }
    EXPECT_EQ(backwards, PostingsT(hits.rbegin(), hits.rend()));
    EXPECT_EQ(Walk(*vector), hits);
    EXPECT_EQ(status, kEndOfVector);
  }
}

TEST_F(Vector, AnyMixOfMovesAndAdditionsMatchesAnArray) {
  for (size_t first = 0; first < 20; ++first) {
    const PostingsT all = RandomPostings(WordMode, 60, random);
    // With six hits or fewer at the start, the first spill happens later, between the moves.
    PostingsT hits(all.begin(), all.begin() + first);
    const auto vector = Filled(hits);
    vector->Rewind(&status);
    // Additions go only to the end, so at stays right while hits grows. When both start out empty,
    // the first hit added must become the current one.
    for (size_t at = 0; hits.size() < all.size();) {
      vector->AddInstance(&hits.emplace_back(all[hits.size()]), &status);
      ASSERT_EQ(status, kOk);
      for (int moves = random() % 8; moves > 0; --moves) {
        const long expected = MoveBoth(*vector, hits, at, random, &status);
        ASSERT_EQ(status, expected);
        ASSERT_EQ(*vector->current, hits[at]);
      }
    }
    EXPECT_EQ(Walk(*vector), all);
  }
}

TEST_F(Vector, AppendMovesTheRecordsUp) {
  const PostingsT hits = RandomPostings(IdfMode, 20, random);
  PostingsT expected = hits;
  const auto vector = Filled(hits);
  vector->Append(Filled({}).get(), 1, &status);
  EXPECT_EQ(status, kOk);
  vector->Append(Filled(hits).get(), hits.back().record, &status);
  EXPECT_EQ(status, kEndOfVector);
  // Reads from hits, not from expected, which grows in the loop. If the last record is 50, an
  // appended record 3 becomes 53.
  for (const TermInstanceT& added : hits) expected.emplace_back(added).record += hits.back().record;
  EXPECT_EQ(Walk(*vector), expected);
  EXPECT_EQ(vector->numRecords, 40u);
}

TEST_F(Vector, AFailingSpillFileIsReportedAndStaysReported) {
  const PostingsT hits = RandomPostings(WordMode, 20, random);
  const auto lost = Filled(hits);
  Walk(*lost);
  FileClassT_ForceCloseOfAllTemporaryFiles();
  lost->Rewind(&status);
  EXPECT_LT(status, kOk);
  lost->NextHit(&status);
  EXPECT_LT(status, kOk);

  // The folder does not exist, so the seventh hit finds no file to go to. The path must be changed
  // before the vector is filled.
  std::strcat(__1234TempTempFileNamePosition, "missing/");
  const auto homeless = Filled(hits);
  EXPECT_EQ(status, kOpenFailed);
  // The hits that fitted into the block remain readable after the failure.
  EXPECT_EQ(Walk(*homeless), PostingsT(hits.begin(), hits.begin() + kSlots));
}
