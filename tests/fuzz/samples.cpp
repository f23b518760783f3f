/*
 * Makes the records of the sample indexes and fills an index with them, one partition after
 * another. The record count seeds the random numbers, so the same count gives the same records.
 */
#include "fuzz/samples.h"

#include <random>

namespace {

constexpr unsigned kIdentifiedRecords = 8;
constexpr unsigned kLongWordLength = 220;

}  // namespace

std::string LongWord(unsigned number) {
  return "l" + std::to_string(number) + std::string(kLongWordLength, 'o');
}

TestRecordsT SampleRecords(unsigned count, unsigned longWords) {
  std::minstd_rand random(count);
  TestRecordsT records;
  for (unsigned i = 0; i < count; ++i) {
    std::string text = "a";
    // Each piece is left out about one time in three.
    for (const char* word : {" b a", " b", " c a"}) text += random() % 3 ? word : "";
    if (i % 7 == 0) text += " <t d a t> ab" + std::to_string(i % 3);
    if (i % 50 == 0) text += " e #n=" + std::to_string(i + count);
    const std::string id = i < kIdentifiedRecords ? "i" + std::to_string(i) : "";
    records.emplace_back(text, id, std::string(i % 6, 'x'));
  }
  // Deals the words out in turn: 20 over 4 records make five each. The count must not be 0 here.
  for (unsigned i = 0; i < longWords; ++i) records[i % count].text += " " + LongWord(i);
  return records;
}

void Fill(TestIndexT& index, const SampleT& sample) {
  unsigned longWords = sample.longWords;
  for (const unsigned records : sample.partitions) {
    // The exchange leaves 0 behind, so only the first partition gets long words.
    index.Add(SampleRecords(records, std::exchange(longWords, 0)));
  }
  index.Delete({2, index.RecordCount()});
}
