/*
 * Tests the decoding of two kinds of coded lists that give a count and a weight for each record.
 * The writers here produce the lists bit by bit from formulas, so the expected values can be
 * worked out again for any record without keeping a table. Each list is stored, opened by the
 * decoder and read to its end, either record by record or by jumps of random length. Lists cut
 * short or filled with ones must end in an error.
 */
#include <bit>
#include <cmath>

#include "read/decompressor.h"
#include "read/lists.h"

namespace {

constexpr uint32_t kRecords = 3000;
constexpr float kMinimum = 0.5f;
constexpr float kMaximum = 128.0f;
constexpr float kBase = 1.25f;

uint32_t CountOf(uint32_t record) { return 1 + record * record % 1000; }
// Since 7 and 256 have no common factor, 256 records in a row go through every code once; record
// 38 gets 37 * 7 % 256 = 3.
uint32_t CodeOf(uint32_t record) { return (record - 1) * 7 % 256; }

void WriteDocWeights(BioT& bits) {
  constexpr uint32_t kBlockBits = 391;
  for (const uint32_t value : {kBlockBits, 16u, 8u, kRecords}) bits.PutDelta(value);
  for (uint32_t record = 1, used = 0; record <= kRecords; ++record) {
    bits.PutDelta(CountOf(record));
    bits.Put(CodeOf(record), 8);
    used += DeltaLength(CountOf(record)) + 8;
    // Zeros fill each group of 16 records up to 391 bits, so a reader can work out where a group
    // starts. A count up to 1000 takes at most 16 bits and its code 8, so 16 records need no more
    // than 384. The header is not part of used, and the last 8 records get no padding.
    for (; record % 16 == 0 && used % kBlockBits != 0; ++used) bits.PutBit(false);
  }
}

void WriteTermCounts(BioT& bits, uint32_t blockEntries, bool withScale) {
  for (const uint32_t value : {5u, blockEntries, 9u}) bits.PutGamma(value);
  for (const float value : {kMinimum, kMaximum, kBase}) {
    if (withScale) bits.Put(std::bit_cast<uint32_t>(value), 32);
  }
  for (uint32_t first = 1; first <= kRecords; first += blockEntries) {
    const auto writeEntries = [&](auto& sink) {
      for (uint32_t record = first; record < first + blockEntries && record <= kRecords; ++record) {
        sink.PutGamma(CountOf(record));
        sink.Put(CodeOf(record), 9);
      }
    };
    // The length in bits goes before the entries, so they are written twice, first only to be
    // counted. The same lambda serves both, which keeps the length and the entries in agreement.
    BitCounterT counter;
    writeEntries(counter);
    bits.PutDelta(counter.bits);
    writeEntries(bits);
  }
}

class Weights : public ListFixtureT {
 protected:
  IndexDecompressorT decoder;
  unsigned long count = 0;
  float weight = 0;
};

}  // namespace

TEST_F(Weights, DocumentWeightsAreReadInTurnOrByJumps) {
  const WordIndexInfoT info = Store(Coded(WriteDocWeights), kRecords);
  for (const uint32_t reach : {1, 4, 40, 1500}) {
    ASSERT_TRUE(decoder.StartDecompression(&file, info));
    decoder.SetDocumentWeightInfo(kMaximum, kMinimum, 0);
    for (uint32_t record = 0; record < kRecords;) {
      const uint32_t step = std::min<uint32_t>(1 + random() % reach, kRecords - record);
      record += step;
      // Record 0 asks for the next record, which equals the named one only after a step of 1.
      ASSERT_EQ(decoder.NextDocWeight(&weight, &count, step == 1 && random() % 2 ? 0 : record), 1);
      ASSERT_EQ(count, CountOf(record));
      // The range is 2^8 in 256 steps.
      ASSERT_NEAR(weight / (kMinimum * std::exp2(CodeOf(record) / 32.0)), 1, 1e-4) << record;
    }
    EXPECT_EQ(decoder.NextDocWeight(&weight, &count, 0), kListEnded);
    EXPECT_EQ(std::pair(weight, count), std::pair(0.0f, 0ul));
  }
}

TEST_F(Weights, TermCountsAreReadInTurnOrByJumps) {
  for (const uint32_t blockEntries : {1, 7, 5000}) {
    for (const uint32_t reach : {1, 10, 400}) {
      const bool jumps = reach > 1;
      const auto write = [&](BioT& bits) { WriteTermCounts(bits, blockEntries, jumps); };
      ASSERT_TRUE(decoder.StartDecompression(&file, Store(Coded(write), kRecords)));
      // The scale comes from the list itself when jumping and from this call otherwise, so exactly
      // one of the two supplies it.
      jumps ? decoder.SetDocumentWeightInfo(0, 0, 0)
            : decoder.SetDocumentWeightInfo(kMaximum, kMinimum, kBase);
      // Asking beyond the last record must not use up anything, as the loop still starts from the
      // first records.
      EXPECT_EQ(decoder.GetTermCountAt(count, kRecords + 1, weight), kListEnded);
      for (uint32_t record = 0; record < kRecords;) {
        const uint32_t step = std::min<uint32_t>(1 + random() % reach, kRecords - record);
        const bool inTurn = step == 1 && (record > 0 || !jumps);
        record += step;
        ASSERT_EQ(inTurn ? decoder.GetTermCount(count, weight)
                         : decoder.GetTermCountAt(count, record, weight),
                  kDelivered);
        ASSERT_EQ(count, CountOf(record));
        // A weight lies half a step above its code: code 0 gives 0.5 * 1.25^0.5, about 0.56. High
        // codes go far beyond kMaximum, which does not cap them.
        ASSERT_FLOAT_EQ(weight, kMinimum * std::pow(kBase, CodeOf(record) + 0.5));
      }
      EXPECT_EQ(decoder.GetTermCount(count, weight), kListEnded);
    }
  }
}

TEST_F(Weights, ListsThatAreCutOrMalformedFail) {
  // The third header value is the width of a weight code, here 33 bits and so more than a 32-bit
  // number holds.
  const std::string wideCodes = Coded([](BioT& bits) {
    for (const uint32_t value : {1, 1, 33}) bits.PutGamma(value);
  });
  // The cut list ends long before record 3000. In the other, every header value reads as 1, and
  // its 2400 bits could not hold 3000 records even at one bit each.
  for (const std::string& coded : {Coded(WriteDocWeights).substr(0, 5000), std::string(300, -1)}) {
    ASSERT_TRUE(decoder.StartDecompression(&file, Store(coded, kRecords)));
    EXPECT_EQ(decoder.NextDocWeight(&weight, &count, kRecords), kDecodeFailed);
  }
  for (const std::string& coded :
       {Coded([](BioT& bits) { WriteTermCounts(bits, 7, true); }).substr(0, 5000),
        wideCodes + std::string(300, -1)}) {
    ASSERT_TRUE(decoder.StartDecompression(&file, Store(coded, kRecords)));
    EXPECT_EQ(decoder.GetTermCountAt(count, kRecords, weight), kDecodeFailed);
  }
}
