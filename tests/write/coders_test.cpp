// The stored bits, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "support/partition.h"
#include "write/compressor.h"

namespace {

// What a coder puts into a stream, padded to whole bytes.
std::string Coded(BioT& bits, auto code) {
  std::vector<unsigned char> buffer(8192);
  bits.Start(buffer.data(), buffer.size(), nullptr);
  // The coder has to run between Start and EndUnit, and UnitLength is read only after EndUnit has
  // closed the unit.
  EXPECT_TRUE(code());
  bits.EndUnit();
  return Hex(AsText(buffer.data(), bits.UnitLength()));
}

// Binary digits, with any blanks, as the same.
std::string Packed(std::string digits) {
  std::erase(digits, ' ');
  std::string bytes((digits.size() + 7) / 8, '\0');
  // The first digit goes into the highest bit, and the digits missing from the last byte stay
  // zero: 0111 becomes the byte 70.
  for (size_t i = 0; i < digits.size(); ++i) bytes[i / 8] |= (digits[i] - '0') << (7 - i % 8);
  return Hex(bytes);
}

std::string Ones(size_t n) { return std::string(n, '1'); }

// Elias gamma code: the binary digits of x behind one zero fewer than there are digits, so 5 gives
// 00101. x must be at least 1, since 0 has no digits and the count of zeros would wrap around.
std::string Gamma(uint32_t x) {
  std::string digits;
  for (; x > 0; x /= 2) digits.insert(0, 1, static_cast<char>('0' + x % 2));
  return std::string(digits.size() - 1, '0') + digits;
}

// Elias delta code: the number of digits in gamma code, then the digits without their leading one.
// For 5 that is Gamma(3) and 01, or 01101. The zeros and the leading one of Gamma(x) are together
// as long as x has digits, which is why substr starts there.
std::string Delta(uint32_t x) {
  const size_t digits = std::bit_width(x);
  return Gamma(digits) + Gamma(x).substr(digits);
}

// Each expected entry is a one bit, Delta of the first number, Delta of the second less the first
// plus one, and a gamma code for the mode. So 3 and 4 in RecordMode give 1 0101 0100 1, which is
// AA 40 when padded. Where the flag is true, two ones and Delta of the last number plus one
// follow; adding one lets 0 be coded.
TEST(Coders, DictionaryEntries) {
  const std::pair<WordInfoEntry, const char*> cases[] = {
      {{3, 4, RecordMode}, "AA 40"},
      {{3, 10, WordMode}, "A9 02 00"},
      {{20, 20, RecordMode, true, 0}, "95 3E"},
      {{2, 7, IdfMode, true, 300}, "A3 9E 24 B4"},
      {{1, 1, RecordMode}, "F0"}};
  IndexCompressorT writer;
  for (const auto& [entry, bytes] : cases) {
    writer.currentWordInfo = entry;
    EXPECT_EQ(Hex(AsText(writer.wordInfoBuffer, writer.CompressWordInfo())), bytes);
  }
}

TEST(Coders, ListsOfASession) {
  PostingsT firstFifteen, evenThenOdd, countedFifteen;
  for (uint32_t i = 1; i <= 15; ++i) {
    firstFifteen.emplace_back(i, 1);
    evenThenOdd.emplace_back(2 * i, 1);
  }
  // Fifteen records fill a segment, so 33 begins a second one, coded as a zero and Delta(3), the
  // gap from 30.
  evenThenOdd.emplace_back(33, 1);
  (countedFifteen = firstFifteen).emplace_back(15, 2);
  PostingsT eighteen{{2, 3}, {2, 7}}, sixtyFour;
  for (uint32_t i = 1; i <= 13; ++i) eighteen.emplace_back(5, i);
  eighteen.insert(eighteen.end(), {{6, 2}, {6, 5}, {6, 9}});
  for (uint32_t i = 1; i <= 64; ++i) sixtyFour.emplace_back(3, i);
  // Sixteen hits at successive positions of record 3. The header holds the last position and the
  // length of the body in bits. The body gives the first position, last - 15, and fourteen gaps of
  // one; the sixteenth hit stands in the header alone. For last = 16 the body has 1 + 4 + 1 + 14 =
  // 20 bits.
  const auto block = [](uint32_t last, uint32_t bits) {
    return Delta(4) + Delta(last) + Delta(bits) + "1" + Delta(3) + Delta(last - 15) + Ones(14);
  };

  // In RecordMode and IdfMode a segment that is not full is a zero and the gaps. A full one is a
  // one, the body's length, the last record (with its count in IdfMode), and a body for the other
  // fourteen. For firstFifteen that is 1, Delta(14), Delta(15) and fourteen ones. The 179 of the
  // last case counts all bits behind the first block's header: 20 + 52 + 53 + 54.
  const std::tuple<uint32_t, PostingsT, std::string> cases[] = {
      {RecordMode, {{3, 1}, {5, 1}, {5, 2}, {9, 1}}, "2A 30"},
      {RecordMode, firstFifteen, "93 13 FF FE"},
      {RecordMode, evenThenOdd, "9B 05 E4 44 44 44 44 44 44 42 80"},
      {IdfMode, {{3, 1}, {3, 2}, {5, 1}}, Packed("0 0101 010 0100 1")},
      {IdfMode, countedFifteen, Packed("1" + Delta(28) + Delta(15) + Gamma(2) + Ones(28))},
      {WordMode, eighteen, "F7 A1 92 44 AC 51 BF FF B9 AC"},
      {WordMode, sixtyFour,
       Packed("111" + Delta(4) + Delta(64) + Delta(179) + block(16, 20) + block(32, 28) +
              block(48, 29) + block(64, 29))}};
  const ScratchT scratch;
  for (const auto& [mode, places, bytes] : cases) {
    PartitionSessionT session(OptionsOf(mode));
    uint32_t record = 1, position = 1;
    // Places have to ascend, as both loops only move forward. They end records and fill the
    // positions before each hit with another word, so that w falls exactly on its place.
    for (const auto& place : places) {
      for (; record < place.first; ++record, position = 1) session.Next();
      for (; position <= place.second; ++position)
        session.Word(position < place.second ? "-" : "w");
    }
    ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);
    EXPECT_EQ(Hex(StoredPartitionT(scratch.Path("p")).inlineBytes["Hw"]), bytes);
  }
}

TEST(Coders, WordBodiesOfTheWidestNumbersAndTheirMeasures) {
  // One below the largest value, so that kHuge + 1 still fits into 32 bits.
  constexpr uint32_t kHuge = UINT32_MAX - 1;
  IndexCompressorT writer;
  const WeightedWordOutT wide[] = {{1, 1, 0}, {kHuge, kHuge, 0}, {kHuge, kHuge + 1, 0}, {}};
  // Behind the first zero each record gives its gap, its number of hits and their positions: 1, 1,
  // 1 for the first, then kHuge - 1, two hits, kHuge and a gap of one. The empty last hit is
  // counted in the 4 passed below but adds no bits.
  const std::string digits = "0111" + Delta(kHuge - 1) + Gamma(2) + Delta(kHuge) + "1";
  EXPECT_EQ(Coded(writer.postingsWriter, [&] { return writer.CompressWordSegment(wide, 4, 0, 0); }),
            Packed(digits));
  // reserved starts at 1, so that the 0 expected below proves it was written.
  unsigned long bits = 0, reserved = 1;
  writer.MeasureWordSegment(&bits, &reserved, wide, 3);
  EXPECT_EQ(std::pair(bits, reserved), std::pair(digits.size(), 0ul));

  std::vector<WeightedWordOutT> hits;
  for (uint32_t i = 1; i <= 80; ++i) hits.push_back({3, i, 0});
  // The nines make it visible which entries the call overwrites, also where it writes zeros.
  std::vector<WordSkipCompressionTableT> table(256, {{9}, {9}, {9}, {9}});
  writer.CalculateSkipInformation(table.data(), hits.data(), hits.size());
  // The first block's body has 20 bits, and the first four blocks have 179, as in the list of
  // sixty-four above. Eighty hits make five blocks, so table[4] ends at position 80 and has no
  // second level, and table[5] behind them must be cleared.
  EXPECT_THAT(table[0].skipBits, testing::ElementsAre(20, 179, 0, 0, 0));
  EXPECT_THAT(table[4].position, testing::ElementsAre(80, 0, 0, 0, 0));
  EXPECT_THAT(table[5].record, testing::Each(0));
}

TEST(Coders, ARecordOutOfOrderIsReported) {
  BioT bits;
  RecordOutT records[] = {0, 7, 5};
  testing::internal::CaptureStdout();
  // The wrong order is only printed: the coder still returns true, or Coded would fail the test.
  Coded(bits, [&] { return IndexCompressorT::CompressRecordSegment(&bits, records, 2); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nRecordNum: 5, Last: 7");
}

TEST(Coders, OlderWordSegments) {
  std::vector<WordOutT> full;
  for (uint32_t i = 0; i < kHitsPerSegment; ++i) full.push_back({2, 5 + i});
  full.push_back({4, 3});
  // The first hit is only the base for the gaps, so 4095 hits of record 2 are coded here, each one
  // position further on. The last hit, record 4 at position 3, stands in the header.
  const std::string fullBody = "1" + Delta(1) + Gamma(4095) + Ones(4095);
  const std::pair<std::vector<WordOutT>, std::string> cases[] = {
      {{{2, 5}, {2, 6}, {2, 9}}, "0 0" + Delta(1) + Delta(3)},
      {{{2, 5}, {2, 7}, {4, 3}},
       "0 1" + Delta(1) + Gamma(1) + Delta(2) + Delta(2) + Gamma(1) + Delta(3)},
      {{{2, 5}, {5, 2}, {5, 4}}, "0 1" + Delta(4) + Gamma(2) + Delta(2) + Delta(2)},
      {full, "1" + Delta(fullBody.size()) + "0" + Delta(2) + Delta(3) + fullBody}};
  // Each case is copied because the coder writes into the hits it is given.
  for (auto copy : cases) {
    std::vector<WordOutT>& hits = copy.first;
    BioT bits;
    const auto code = [&] {
      return IndexCompressorT::CompressWordSegment(&bits, hits.data(), hits.size() - 1);
    };
    EXPECT_EQ(Coded(bits, code), Packed(copy.second));
    // The coder leaves the last position in the first entry, where the base of a following segment
    // is expected.
    EXPECT_EQ(hits.front().position, hits.back().position);
  }
}

TEST(Coders, WeightsAreQuantisedOnALogarithmicScale) {
  IndexCompressorT writer;
  // With the fourth root of scale 256 steps apart, a weight w gives 256 times its logarithm to
  // base 4. So 1 gives 0, 4 gives 256 and is held at 255, and 2.001 gives a little over 128, clear
  // of the step below. Weights under 1, zero and NAN become 0. Six records of 9 bits make the 54.
  DocWeightInfoT records[] = {{1, 1}, {4, 1}, {0, 1}, {2.001F, 1}, {0.5F, 1}, {NAN, 1}};
  unsigned long bits = 0;
  const auto code = [&] {
    return writer.CompressDocWeightIndexSegment(&bits, records, std::pow(4.0F, 1.0F / 256), 1, 6);
  };
  EXPECT_EQ(Coded(writer.postingsWriter, code),
            Packed("1 00000000 1 11111111 1 00000000 1 10000000 1 00000000 1 00000000"));
  EXPECT_EQ(bits, 54u);
}

TEST(Layout, EveryByteOfASmallPartitionOutsideItsDictionary) {
  const ScratchT scratch;
  PartitionSessionT session(
      OptionsOf(WordMode, kMaxTfWeightFlag | kVariableRecordDataFlag | kFixedRecordIDFlag, 0, 2));
  for (const auto& [words, data] : {std::pair{"a", "12345"}, {"ab", ""}, {"aaaab", "6789abc"}}) {
    // The session starts in its first record, so only the words after "a" need a Next.
    if (*words != 'a' || words[1]) session.Next();
    for (const char letter : std::string_view(words)) session.Word({&letter, 1});
    session.Data(data);
    session.ID(words);
  }
  ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);

  const StoredPartitionT stored(scratch.Path("p"));
  const uint32_t postings = 650 + 2 * 4096 + 2;  // behind a leaf, a root and one key count
  const auto u32 = [](uint32_t x) {
    return Hex(AsText(std::bit_cast<std::array<unsigned char, 4>>(BigEndian(x)).data(), 4)) + " ";
  };
  const auto offset = [&](uint32_t x) { return u32(0) + u32(x); };
  EXPECT_EQ(stored.HexAt(0, 10), "2A 4F 83 99 00 01 00 02 00 01");
  // The section offsets add up: 1 + 12 = 13, + 9 = 22, + 12 = 34, + 16 = 50, + 12 = 62, and 6
  // bytes of IDs end at 68, the offset checked at byte 642.
  EXPECT_EQ(stored.HexAt(50, 156) + " ",
            offset(postings) + offset(1) + u32(2) + "00 01 " + offset(postings + 13) + offset(9) +
                offset(postings + 22) + offset(12) + "3F 80 00 00 40 80 00 00 3F 80 B1 ED " +
                offset(postings + 1) + u32(1) + u32(3) + "00 00 " + offset(0) + u32(0) +
                "00 0F 00 0F 00 0F 10 00 " + offset(postings + 34) + offset(postings + 50) +
                offset(0) + u32(0) + offset(postings + 62) + offset(0) + u32(2) + u32(0x894));
  EXPECT_EQ(stored.bytes.substr(206, 436), std::string(436, '\0'));
  EXPECT_EQ(stored.HexAt(642, 8) + " ", offset(postings + 68));
  // 100 bytes are asked for and 68 expected, so anything behind the last section would show. Data
  // of 5, 0 and 7 bytes gives the pointers 0, 5, 5 and 12, and the IDs are filled or cut to two
  // bytes.
  EXPECT_EQ(stored.HexAt(postings, 100), "00 " + u32(1) + u32(2) + u32(5) +
                                             Packed("0011000010 001010000 00100000 0101"
                                                    "1 00000000 0100 00000000 01101 11111111") +
                                             " 3F 80 00 00 3F 80 00 00 40 80 00 00 " + u32(0) +
                                             u32(5) + u32(5) + u32(12) + Hex("123456789abc") +
                                             " 61 00 61 62 61 61");
}

}  // namespace
