/*
 * Turns the words of one record at a time into a weight and a word count. Each word or key is
 * hashed, and Count looks for the hash's slot in an open-addressed table and raises the count
 * there. CalculateDocumentWeight then works over the slots taken, widens the range of weights,
 * empties the table and writes both results to whichever output files are set. A record's words
 * must therefore all be added before that call, and the next record's only after it.
 */
#include "write/docweight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "storage/options.h"

namespace {

constexpr unsigned long kMaxTableSize = 1 << 24;
constexpr size_t kAlwaysHashed = 9;  // what a view lets one read

// Wraps modulo 2^32. For "ab", byte 97 at index 0 gives (0 ^ 97) - 1 = 96, and byte 98 at index 1
// gives 96 * 256 + (0 ^ 99) - 1 = 24674.
constexpr uint32_t HashStep(uint32_t hash, uint32_t byte, uint32_t index) {
  return (hash << 8) + ((hash >> 24) ^ (byte + index)) - 1;
}

// Takes in a key's bytes from index `from`, where `bytes` points, to its end.
uint32_t HashOn(uint32_t hash, const unsigned char* bytes, size_t from, size_t length) {
  for (size_t i = from; i < length; ++i) hash = HashStep(hash, *bytes++, i);
  return hash;
}

float LogWeight(uint32_t count) { return static_cast<float>(1 + std::log(count)); }

}  // namespace

DocWeightCalculatorT::DocWeightCalculatorT(unsigned long tableSize, long*)
    : table_(std::clamp(tableSize, 1ul, kMaxTableSize)),
      reciprocal_((uint64_t{1} << 32) / table_.size()),
      used_(table_.size() + 1) {
  for (uint32_t count = 0; count < logWeights_.size(); ++count) {
    // No term has a count of 0; its entry is filled as for 1, which keeps log(0) out of the table.
    logWeights_[count] = LogWeight(std::max(count, 1u));
  }
  Reset();
}

DocWeightCalculatorT::~DocWeightCalculatorT() = default;

void DocWeightCalculatorT::SetOutputFiles(FileClassT* weights, FileClassT* wordCounts) {
  weightFile_ = weights;
  wordCountFile_ = wordCounts;
}

void DocWeightCalculatorT::Reset() {
  minimumWeight = std::numeric_limits<float>::max();
  maximumWeight = std::numeric_limits<float>::min();
  ForgetRecord();
}

void DocWeightCalculatorT::ForgetRecord() {
  // Clears only the slots this record took, so the cost follows its distinct terms and not the
  // table's size. Entries of used_ from terms_ on are stale.
  for (const uint32_t slot : std::span(used_).first(terms_)) table_[slot] = {};
  terms_ = 0;
  words_ = 0;
  full_ = false;
}

// The remainder, without a division: the estimated quotient is at most one short.
inline size_t DocWeightCalculatorT::SlotOf(uint32_t number) const {
  // With 2000 slots the reciprocal is 2147483. For 4000 the estimated quotient is 1 instead of 2,
  // which leaves a rest of 2000.
  const size_t rest = number - (number * reciprocal_ >> 32) * table_.size();
  // A rest below the size wraps to a huge number when the size is subtracted, so the minimum keeps
  // it; a rest of 2000 becomes 0.
  return std::min(rest, rest - table_.size());
}

inline void DocWeightCalculatorT::Count(uint32_t hash) {
  if (full_) return;
  // A hash of 0 would look like an empty slot, so it shares the value 1.
  hash = std::max(hash, 1u);
  size_t slot = SlotOf(hash);
  // Whether a term is new is anyone's guess, so only a third term in the way causes a branch.
  for (uint32_t step = 1; std::min(table_[slot].hash, table_[slot].hash ^ hash) != 0; ++step) {
    // With 2000 slots the limit is 1000, so step 999 sets full_. This word goes uncounted, and so
    // does each later one until ForgetRecord.
    full_ = step + 1 >= (table_.size() + 1) / 2;
    if (full_) return;
    // The squares add up: from slot 10 the search goes to 11, 15 and 24.
    slot = SlotOf(slot + step * step);
  }
  TermT& term = table_[slot];
  // Written for known terms too, but kept only if terms_ moves on. That is why used_ has one
  // element more than the table: the write stays in range even with every slot taken.
  used_[terms_] = slot;
  terms_ += term.count == 0;
  term = {hash, term.count + 1};
  ++words_;
}

void DocWeightCalculatorT::AddWordForDocumentWeight(const unsigned char* word,
                                                    unsigned long length) {
  Count(HashOn(0, word, 0, length));
}

void DocWeightCalculatorT::AddKey(KeyViewT key) {
  // Hashing past a short key's end is quicker than a loop whose length cannot be guessed.
  std::array<uint32_t, kAlwaysHashed> hashes;
  hashes[0] = HashStep(0, key.first, 0);
  // Element i is the hash of the key's first i + 1 bytes, so a key of 3 bytes takes hashes[2]. The
  // key needs at least one byte, and eight bytes must be readable at key.rest whatever its length.
  for (size_t i = 1; i < kAlwaysHashed; ++i)
    hashes[i] = HashStep(hashes[i - 1], key.rest[i - 1], i);
  if (key.length <= kAlwaysHashed) return Count(hashes[key.length - 1]);
  Count(HashOn(hashes.back(), key.rest + kAlwaysHashed - 1, kAlwaysHashed, key.length));
}

float DocWeightCalculatorT::Weight(int mode) const {
  if (mode != kLogWeights && mode != kMaxTfWeights) return 0;
  if (words_ == 0) return 1;
  float sum = 0;
  uint32_t highest = 0;
  for (const uint32_t slot : std::span(used_).first(terms_)) {
    const uint32_t count = table_[slot].count;
    const float weight = count < logWeights_.size() ? logWeights_[count] : LogWeight(count);
    // Counts of 1 and 2 weigh 1 and about 1.693; their squares sum to about 3.867, so the log mode
    // gives about 1.966 and the other mode 2.
    sum += weight * weight;
    highest = std::max(highest, count);
  }
  return static_cast<float>(mode == kLogWeights ? std::sqrt(double{sum}) : highest);
}

void DocWeightCalculatorT::CalculateDocumentWeight(float* weight, unsigned long* wordCount,
                                                   int mode, long* status) {
  *weight = Weight(mode);
  *wordCount = Clamp32(words_);
  minimumWeight = std::min(minimumWeight, *weight);
  maximumWeight = std::max(maximumWeight, *weight);
  // Comes before the writes, so that a failed write still leaves the table empty for the next
  // record.
  ForgetRecord();
  if ((wordCountFile_ && !wordCountFile_->WriteLong(std::max(*wordCount, 1ul))) ||
      (weightFile_ && !weightFile_->WriteFloat(*weight))) {
    Fail(status, kWriteFailed);
  }
}

void DocWeightCalculatorT::CalculateFinalDocumentWeight(float* weight, unsigned long* wordCount,
                                                        int mode, long* status) {
  // Without words, the two outputs and the status stay as the caller set them, and nothing is
  // written.
  if (words_ > 0) CalculateDocumentWeight(weight, wordCount, mode, status);
}
