/*
 * Sends lists of hits through the coders and back in each of the three modes, and checks that
 * damaged or cut lists end in a bounded way. RandomPostings makes the hits, CodedPostings turns
 * them into bytes through InSegments, and Store puts the bytes inline or in a file and describes
 * them in a WordIndexInfoT. A decoder or a query vector then reads them by steps or by seeks,
 * against the original hits. An inline list points into the fixture's bytes, which must stay
 * unchanged until the list has been opened.
 */
#include "read/compressed.h"
#include "read/lists.h"
#include "write/compressor.h"

namespace {

// Hands the postings to a coder in segments, behind an element that stands for the one before.
template <class Element, class Code>
void InSegments(const PostingsT& hits, size_t size, Element (*convert)(const TermInstanceT&),
                Code code) {
  // The first segment leaves slot 0 at its default. Five hits in segments of two go out as hits 0
  // and 1, then 2 and 3, then 4, with hit 1 and hit 3 in slot 0 of the later two.
  std::vector<Element> segment(size + 1);
  for (size_t first = 0; first < hits.size(); first += size) {
    const size_t count = std::min(size, hits.size() - first);
    if (first > 0) segment[0] = convert(hits[first - 1]);
    std::transform(&hits[first], &hits[first] + count, &segment[1], convert);
    EXPECT_TRUE(code(segment.data(), count));
  }
}

std::string CodedPostings(uint32_t mode, const PostingsT& hits) {
  IndexCompressorT coder;
  const auto write = [&](BioT& bits) {
    if (mode == RecordMode) {
      InSegments<RecordOutT>(
          hits, kRecordsPerSegment, [](auto& hit) { return hit.record; },
          [&](auto* segment, size_t n) { return coder.CompressRecordSegment(&bits, segment, n); });
    } else if (mode == IdfMode) {
      InSegments<IdfOutTotalT>(
          hits, kRecordsPerSegment,
          [](auto& hit) {
            return IdfOutTotalT{hit.record, hit.occurrences};
          },
          [&](auto* segment, size_t n) { return coder.CompressIdfSegment(&bits, segment, n); });
    } else {
      InSegments<WeightedWordOutT>(
          hits, kHitsPerSegment,
          [](auto& hit) {
            return WeightedWordOutT{hit.record, hit.position, 0};
          },
          [&](auto* segment, size_t n) { return coder.CompressWordIndexSegment(segment, n, 0); });
    }
  };
  // The word coder is given no stream and writes to its own postingsWriter, so Coded has to run on
  // that stream for the bytes to be caught.
  return Coded(write, coder.postingsWriter);
}

long NextPosting(IndexDecompressorT& decoder, TermInstanceT& hit) {
  // A target of 0, 0 lies before any hit, so the seek is a plain step.
  return decoder.mode == WordMode ? decoder.NextWordHit(&hit, 0, 0) : decoder.GetRecordRM(hit);
}

// Many of these lie just beside 16, 64 and 4096, and 9300 goes past twice 4096.
constexpr size_t kLengths[] = {1, 14, 15, 16, 17, 30, 32, 63, 64, 65, 256, 4095, 4096, 4097, 9300};

class Postings : public ListFixtureT, public testing::WithParamInterface<uint32_t> {
 protected:
  void Make(size_t length) {
    hits = RandomPostings(mode, length, random);
    info = Store(CodedPostings(mode, hits), length, mode);
  }
  std::unique_ptr<CompressedQueryVectorT> Hooked() {
    auto vector = std::make_unique<CompressedQueryVectorT>(&status);
    vector->HookVectorToIndex(&file, info, &status);
    EXPECT_EQ(status, kOk);
    return vector;
  }
  PostingsT Rest(IndexDecompressorT& decoder, long ending = kListEnded) {
    PostingsT rest;
    TermInstanceT hit{0, 0, 1.0f, 1};
    while (NextPosting(decoder, hit) == kDelivered) rest.push_back(hit);
    EXPECT_EQ(NextPosting(decoder, hit), ending);
    return rest;
  }
  // On, or just beside, a hit that lies at most `reach` ahead; now and then beyond the last.
  PlaceT Target(size_t next, size_t reach) {
    size_t index = next + random() % reach;
    if (random() % 3 == 0) index |= kHitsPerBlock - 1;  // the hits that skip headers hold
    if (index >= hits.size()) return Place(hits.back().record + 1, 0);
    // One unit is a position in word mode and a record otherwise. The target is the hit's place
    // less one unit, exact, or plus one unit.
    const PlaceT step = mode == WordMode ? 1 : Place(1, 0);
    const PlaceT target = Place(hits[index]) + random() % 3 * step - step;
    // Keeps the target past the hit before next, since a seek does not go back to hits already
    // passed.
    return std::max(target, next > 0 ? Place(hits[next - 1]) + step : Place(1, 1));
  }

  const uint32_t mode = GetParam();
  PostingsT hits;
  WordIndexInfoT info;
};

INSTANTIATE_TEST_SUITE_P(Modes, Postings, testing::Values(RecordMode, WordMode, IdfMode));

}  // namespace

TEST_P(Postings, ReadBackAsWritten) {
  IndexDecompressorT decoder;
  EXPECT_FALSE(decoder.DecoderStarted());
  for (const size_t length : kLengths) {
    Make(length);
    const auto vector = Hooked();
    ASSERT_TRUE(decoder.StartDecompression(&file, info) && decoder.DecoderStarted());
    std::ranges::fill(bytes, 0);  // an inline list has been copied
    EXPECT_EQ(Rest(decoder), hits) << length;

    for (const TermInstanceT& hit : hits) {
      vector->NextHit(&status);
      // Rewind must leave the vector where it is, so that each further step gives the following
      // hit.
      vector->Rewind(&status);
      ASSERT_EQ(*vector->current, hit) << length;
    }
    vector->NextHit(&status);
    EXPECT_EQ(status, kEndOfVector);
    EXPECT_EQ(*vector->current, hits.back());
  }
}

TEST_P(Postings, TheWidestNumbersFit) {
  // Twenty gaps of at most 1 << 20 stay far below UINT32_MAX - 1, so the added hit still comes
  // last in order.
  hits = RandomPostings(mode, 20, random);
  hits.push_back(
      {UINT32_MAX - 1, mode == WordMode ? UINT32_MAX : 1, 1.0f, mode == IdfMode ? UINT32_MAX : 1});
  IndexDecompressorT decoder;
  ASSERT_TRUE(decoder.StartDecompression(&file, Store(CodedPostings(mode, hits), 21, mode)));
  EXPECT_EQ(Rest(decoder), hits);
}

TEST_P(Postings, SeeksOfAnyReachLandOnTheFirstHitAtTheirTarget) {
  for (const size_t length : kLengths) {
    Make(length);
    for (const size_t reach : {3, 20, 20, 100, 100, 700, 700, 3000, 3000, 9000, 9000, 9000}) {
      const auto vector = Hooked();
      IndexDecompressorT decoder;
      ASSERT_TRUE(decoder.StartDecompression(&file, info));
      // The vector and the decoder get the same moves, and next is the index of the hit due from
      // both. A seek sets it ahead, to length when nothing is left, so each round closes with one
      // call that reports the end.
      for (size_t next = 0; next <= length; ++next) {
        TermInstanceT hit{0, 0, 1.0f, 1};
        long result;
        if (random() % 4 == 0) {
          vector->NextHit(&status);
          result = NextPosting(decoder, hit);
        } else {
          const PlaceT target = Target(next, reach);
          const uint32_t record = RecordOf(target), position = PositionOf(target);
          next = IndexAt(hits, target);
          vector->NextHit(record, position, &status);
          result = mode == WordMode ? decoder.NextWordHit(&hit, record, position)
                                    : decoder.GetRecordStartingAtRM(hit, record, 99);
        }
        ASSERT_EQ(status, next < length ? kOk : kEndOfVector) << length;
        ASSERT_EQ(result, next < length ? kDelivered : kListEnded) << length;
        ASSERT_TRUE(next == length || (hit == hits[next] && *vector->current == hit)) << next;
      }
    }
  }
}

TEST_P(Postings, ASeekToWhereItStandsMovesOnExceptInWordMode) {
  Make(40);
  const auto vector = Hooked();
  vector->NextHit(hits[15].record, hits[15].position, &status);
  // hits[3] lies behind. In word mode the vector already satisfies that target and stays at 15; in
  // the other modes it moves on to 16.
  vector->NextHit(hits[3].record, hits[3].position, &status);
  EXPECT_EQ(*vector->current, hits[mode == WordMode ? 15 : 16]);
  // Cut to 32 bits this record number would be 1; it must count as beyond the end.
  vector->NextHit((1ul << 32) + 1, 1, &status);
  EXPECT_EQ(status, kEndOfVector);
}

TEST_P(Postings, ADecoderMovesFromListToList) {
  const PostingsT lists[] = {RandomPostings(mode, 300, random), RandomPostings(mode, 17, random),
                             RandomPostings(mode, 5000, random)};
  std::string all;
  std::vector<uint32_t> offsets;
  for (const PostingsT& list : lists) {
    offsets.push_back(kListStart + all.size());
    all += CodedPostings(mode, list);
  }
  info = Store(all, 300, mode);
  IndexDecompressorT decoder;
  TermInstanceT hit;
  ASSERT_TRUE(decoder.StartDecompression(&file, info) && NextPosting(decoder, hit) == kDelivered);
  // The decoder leaves list 0 after one hit, goes forwards and then returns to it, so nothing of
  // the list before may linger.
  for (const size_t i : {1, 2, 0}) {
    info.fileOffset = offsets[i];
    info.entryCount = lists[i].size();
    ASSERT_TRUE(decoder.StartNextDiskIndex(info));
    EXPECT_EQ(Rest(decoder), lists[i]);
  }
  // This is 87 bytes past the end of the file, which is kListStart + all.size() bytes long.
  info.fileOffset = all.size() + 100;
  EXPECT_FALSE(decoder.StartNextDiskIndex(info));
}

TEST_P(Postings, AListThatOutrunsItsBoundsFailsAfterItsSoundHits) {
  for (const size_t length : {40, 1000}) {
    Make(length);
    WordIndexInfoT cut = info, tooFew = info, tooHigh = info;
    // One byte is withheld, through inlineLength for a list in memory and through fileEnd for one
    // in the file.
    cut.inlineLength -= cut.inlineData ? 1 : 0;
    cut.fileEnd = kListStart + bytes.size() - 1;
    tooFew.entryCount = UINT32_MAX;
    tooHigh.highestRecord = hits.back().record - 1;
    for (const WordIndexInfoT& damaged : {cut, tooHigh, tooFew}) {
      IndexDecompressorT decoder;
      ASSERT_TRUE(decoder.StartDecompression(&file, damaged));
      const PostingsT sound = Rest(decoder, kDecodeFailed);
      ASSERT_LT(sound.size(), length);
      EXPECT_TRUE(std::equal(sound.begin(), sound.end(), hits.begin()));
    }
  }
}

TEST_P(Postings, ADamagedListStillAscendsAndEnds) {
  int failures = 0;
  for (const size_t length : {5, 40, 300}) {
    Make(length);
    const std::string sound = bytes;
    for (int round = 0; round < 600; ++round) {
      std::string damaged = sound;
      // The mask is 1 to 255, never 0, so the byte does change.
      damaged[random() % damaged.size()] ^= 1 + random() % 255;
      info = Store(damaged, length, mode);
      // Hooking sets status back to kOk, on which the loop below depends.
      const auto vector = Hooked();
      size_t delivered = 0;
      for (PlaceT last = 0; status == kOk; last = Place(*vector->current)) {
        // Even rounds seek, at least one record past the last hit; odd rounds step.
        const uint32_t record = std::max(RecordOf(last) + 1, hits[random() % length].record);
        round % 2 ? vector->NextHit(&status) : vector->NextHit(record, 1, &status);
        ASSERT_TRUE(status != kOk || (Place(*vector->current) > last && ++delivered <= length));
      }
      ASSERT_TRUE(status == kEndOfVector || status == kReadFailed);
      failures += status == kReadFailed;
    }
  }
  EXPECT_GT(failures, 0);
}

using CompressedVector = ListFixtureT;

TEST_F(CompressedVector, WithoutASoundListItIsEmptyOrFails) {
  CompressedQueryVectorT vector(&status);
  vector.NextHit(&status);
  EXPECT_EQ(status, kEndOfVector);
  vector.NextHit(1, 1, &status);
  EXPECT_EQ(status, kEndOfVector);

  WordIndexInfoT info = Store("\xFF", 1, 4);
  vector.HookVectorToIndex(&file, info, &status);
  vector.NextHit(&status);
  EXPECT_EQ(status, kReadFailed) << "no such mode";
  info.inlineLength = 5000;
  vector.HookVectorToIndex(&file, info, &status);
  EXPECT_EQ(status, kGeneralFailure);
}

using OlderWordLists = ListFixtureT;

TEST_F(OlderWordLists, ReadBackByStepsAndBySeeks) {
  std::vector<PostingsT> lists;
  for (const size_t length : {1, 40, 4095, 4096, 4097, 8200}) {
    lists.push_back(RandomPostings(WordMode, length, random));
  }
  PostingsT& oneRecord = lists.emplace_back();
  for (uint32_t i = 1; i <= 8200; ++i) oneRecord.push_back({7, 3 * i, 1.0f, 1});
  // Copies the list, then adds a hit whose record rises while its position falls from 24600 to 2.
  // The push may move the storage of lists, so oneRecord must not be used from here on.
  lists.push_back(lists.back());
  lists.back().push_back({9, 2, 1.0f, 1});

  for (const PostingsT& hits : lists) {
    const auto write = [&](BioT& bits) {
      InSegments<WordOutT>(
          hits, kHitsPerSegment,
          [](auto& hit) {
            return WordOutT{hit.record, hit.position};
          },
          [&](auto* segment, size_t n) {
            return IndexCompressorT::CompressWordSegment(&bits, segment, n);
          });
    };
    WordIndexInfoT info = Store(Coded(write), hits.size());
    IndexDecompressorT decoder;
    TermInstanceT hit{};
    for (const size_t stride : {1, 37}) {
      ASSERT_TRUE(decoder.StartDecompression(&file, info));
      for (size_t i = 0; i < hits.size(); i += stride) {
        // One place past the hit before hits[i], so hits[i] is the first answer even when others
        // were skipped: a stride of 37 passes over 36 of them.
        const PlaceT wanted = i > 0 ? Place(hits[i - 1]) + 1 : Place(1, 0);
        ASSERT_EQ(decoder.GetNextHitStartingAtWM(hit, RecordOf(wanted), PositionOf(wanted)), 1);
        ASSERT_EQ(hit, hits[i]) << i << " of " << hits.size();
      }
      EXPECT_EQ(decoder.GetNextHitStartingAtWM(hit, UINT32_MAX, 1), kListEnded);
      // After the end, a target behind the decoder gives the last hit once more.
      EXPECT_EQ(decoder.GetNextHitStartingAtWM(hit, 1, 1), kDelivered);
      EXPECT_EQ(hit, hits.back());
    }
    // With 100 entries promised beyond those coded, running out is a failure rather than an end.
    info.entryCount += 100;
    ASSERT_TRUE(decoder.StartDecompression(&file, info));
    EXPECT_EQ(decoder.GetNextHitStartingAtWM(hit, UINT32_MAX, 1), kDecodeFailed);
  }
}
