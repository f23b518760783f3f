#include "query/termweight.h"

#include <algorithm>
#include <cmath>

namespace {

// In kMaxTfWeights mode a term earns some belief just by being there, and the rest by evidence.
// Evidence too is in part a given, which shrinks in a record that repeats some word very often.
constexpr double kGivenShare = 0.4;
constexpr double kEarnedShare = 0.6;
constexpr float kRepetitiveWeight = 25.0f;
constexpr double kFrequencyOffset = 0.5;

}  // namespace

TermWeightT::TermWeightT(int weightMode, uint32_t totalRecords)
    : weightMode_(weightMode), totalRecords_(totalRecords) {
  for (uint32_t i = 0; i < kTabledFrequencies; ++i) damped_[i] = Damped(i + 1);
}

double TermWeightT::Damped(uint32_t frequency) const {
  return weightMode_ == kLogWeights ? std::log(frequency) + 1
                                    : std::log(frequency + kFrequencyOffset);
}

double TermWeightT::Rarity(uint32_t records) const {
  const float share = static_cast<float>(totalRecords_) / static_cast<float>(std::max(records, 1u));
  return std::log(double{std::max(share, 1.0f)});
}

TermWeightT::DocumentT TermWeightT::Describe(float weight) const {
  // Every weight that indexing works out is at least 1. Without one, a record counts as the least.
  const bool weighed = std::isfinite(weight) && weight >= 1;
  if (weightMode_ == kLogWeights && weighed) return {true, 0, weight};
  if (weightMode_ != kMaxTfWeights) return {true, 1, 0};
  if (!weighed) weight = 1;
  const float damping = weight < kRepetitiveWeight ? 1.0f : kRepetitiveWeight / weight;
  return {true, kGivenShare * damping, std::log(weight + 1.0) * std::log(totalRecords_)};
}

bool TermWeightT::StartPartition(PartitionReaderT& reader, long* status) {
  const bool weighs = weightMode_ == kLogWeights || weightMode_ == kMaxTfWeights;
  weightReader_.reset(weighs && reader.header.hasWeights ? reader.GetTermCounts(status) : nullptr);
  documents_.fill({});
  document_ = Describe(0);
  return *status >= 0;
}

bool TermWeightT::StartRecord(uint32_t record, long* status) {
  if (!weightReader_) return true;
  uint32_t code;
  uint32_t wordCount;
  if (weightReader_->NextDocWeightCode(code, wordCount, record) != kDelivered) {
    return Failure(status, kReadFailed);
  }
  if (!documents_[code].known) documents_[code] = Describe(weightReader_->DocWeightOfCode(code));
  document_ = documents_[code];
  return true;
}

// Where each step rounds to single precision is part of what a score is.
float TermWeightT::Of(uint32_t frequency, double rarity) const {
  const double damped =
      frequency <= kTabledFrequencies ? damped_[frequency - 1] : Damped(frequency);
  if (weightMode_ != kMaxTfWeights) {
    return static_cast<float>(document_.divisor > 0 ? damped / document_.divisor : document_.base);
  }
  const auto evidence = static_cast<float>(damped * rarity * kEarnedShare);
  const auto scaled = static_cast<float>(document_.divisor > 0 ? evidence / document_.divisor : 0);
  return static_cast<float>(kGivenShare + kEarnedShare * (document_.base + scaled));
}
