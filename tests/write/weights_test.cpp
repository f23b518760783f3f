/*
 * Checks document weights from two sides. The first test writes two small records through a
 * partition session and reads the weights and word counts back from the stored bytes. The second
 * feeds random words to the weight calculator and compares its result exactly with a simple
 * reimplementation of the same hash table, including what happens when no slot can be found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/partition.h"
#include "write/docweight.h"

namespace {

TEST(Weights, EveryRecordHasOneWhateverItHolds) {
  const ScratchT scratch;
  // Each pair holds the expected weights of the two records. With a twice and b once, the
  // logarithmic weight is sqrt((1 + ln 2)^2 + 1^2), about 1.9664, and the flag for the maximum
  // gives 2.
  const std::pair<uint32_t, std::vector<float>> cases[] = {
      {kLogWeightFlag, {1.9664047F, 1}}, {kMaxTfWeightFlag, {2, 1}}, {0, {0, 0}}};
  for (const auto& [flags, weights] : cases) {
    PartitionSessionT session(OptionsOf(IdfMode, flags));
    for (const char* word : {"a", "b", "a"}) session.Word(word);
    // These two flagged words must not count: the first record's stored word count stays 3.
    session.Word("a", kWordKeepPosition);
    session.Word("c", kWordOncePerRun);
    session.Next();
    // A record with no words, only a field, still gets a word count of 1.
    session.Field("only a mark");
    ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);
    const StoredPartitionT stored(scratch.Path("p"));
    EXPECT_EQ(stored.HexAt(stored.header.wordCountTableStart, 8), "00 00 00 03 00 00 00 01");
    ASSERT_EQ(stored.header.weightTableLength, 8u);
    for (size_t i = 0; i < 2; ++i) {
      const unsigned char* at = AsBytes(&stored.bytes[stored.header.weightTableStart + 4 * i]);
      EXPECT_EQ(std::bit_cast<float>(LoadBigEndian<uint32_t>(at)), weights[i]);
    }
    EXPECT_EQ(stored.header.minimumDocWeight, weights[1]);
  }
}

// The logarithmic weight and the word count, the slow and plain way.
std::pair<float, unsigned long> PlainWeight(const std::vector<std::string>& words, uint32_t size) {
  std::vector<uint32_t> hashes(size), counts(size), taken;
  unsigned long counted = 0;
  for (const std::string& word : words) {
    uint32_t hash = 0;
    for (uint32_t i = 0; i < word.size(); ++i) {
      hash = (hash << 8) + ((hash >> 24) ^ (static_cast<unsigned char>(word[i]) + i)) - 1;
    }
    // Zero marks an empty slot, so no word may hash to it.
    if (hash == 0) hash = 1;
    uint32_t slot = hash % size, i = 0;
    // Steps grow as squares from 0, so with size 7 a hash at slot 0 tries slots 0, 0, 1 and 5,
    // then gives up.
    for (; i < (size + 1) / 2 && hashes[slot] != 0 && hashes[slot] != hash; ++i) {
      slot = (slot + i * i) % size;
    }
    // The first word without a slot ends the record: later words are ignored too, even ones
    // already in the table.
    if (i == (size + 1) / 2) break;
    hashes[slot] = hash;
    if (counts[slot]++ == 0) taken.push_back(slot);
    ++counted;
  }
  float sum = 0;
  // Summing in order of first appearance matters, since float rounding depends on order and the
  // results are compared for equality.
  for (const uint32_t slot : taken) {
    const auto weight = static_cast<float>(1 + std::log(counts[slot]));
    sum += weight * weight;
  }
  return {static_cast<float>(std::sqrt(double{sum})), counted};
}

TEST(Weights, AgreeWithThePlainWayAlsoWhenTheTableFills) {
  std::mt19937 random(1);
  for (const uint32_t size : {7u, 50u, 2000u}) {
    long status = kOk;
    DocWeightCalculatorT calculator(size, &status);
    for (int record = 0; record < 40; ++record) {
      // Up to three times as many words as slots, so that the table can fill.
      std::vector<std::string> words(1 + random() % (3 * size));
      for (std::string& word : words) {
        // One-byte words are all the same word, which gives counts above one.
        word.resize(random() % 8 == 0 ? 1 : 1 + random() % 14, '\xF0');
        for (size_t i = 1; i < word.size(); ++i) word[i] = static_cast<char>(random());
        const WordTypeT key = WordOf(word);
        // Odd and even records take different entry points, which must agree.
        record % 2 ? calculator.AddKey(ViewOf(key.text, key.length))
                   : calculator.AddWordForDocumentWeight(key.text, key.length);
      }
      std::pair<float, unsigned long> result;
      for (int twice = 0; twice < 2; ++twice) {  // the second finds no words, and does nothing
        calculator.CalculateFinalDocumentWeight(&result.first, &result.second, kLogWeights,
                                                &status);
      }
      ASSERT_EQ(result, PlainWeight(words, size));
    }
  }
}

}  // namespace
