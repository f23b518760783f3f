/*
 * Scores records for a ranked query by recomputing weights and counts from the corpus.
 * DocumentWeights gives each record a weight as it would read back from 8 bits, Postings supplies
 * the hits of each term, and Scores adds up a TermWeight for each term a record holds. Deleted
 * records never qualify, yet they still count in the weights and in how common a term is.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "query/model.h"

namespace model {
namespace {

using CountsT = std::map<uint32_t, uint32_t>;  // hits by record

CountsT Counts(const HitsT& hits) {
  CountsT counts;
  for (const HitT& hit : hits) ++counts[hit.first];
  return counts;
}

// Words are summed in the order of their first occurrences, as rounding depends on it.
float ExactWeight(const RecordT& record, int weighting) {
  std::map<std::string, uint32_t> counts;
  // Marks and numbers add 0, so they have no weight of their own.
  for (const TokenT& token : record) counts[token.text] += token.kind == TokenT::kWord;
  float squares = 0;
  uint32_t highest = 1;
  for (const TokenT& token : record) {
    if (token.kind != TokenT::kWord || counts[token.text] == 0) continue;
    // Zeroing the count makes later occurrences of the word skip. For x x y the squares are
    // 1.693^2 and 1, giving a weight of about 1.97.
    const uint32_t count = std::exchange(counts[token.text], 0);
    const auto weight = static_cast<float>(1 + std::log(count));
    squares += weight * weight;
    highest = std::max(highest, count);
  }
  return weighting == kParamMaxTfWeight ? highest : std::sqrt(squares);
}

// What is left of a weight once it has been stored in 8 bits.
float Quantised(float weight, float min, float max) {
  // Equal ends would make the logarithm of the base 0, and the division below would fail.
  if (min == max) return min;
  // The bases differ in where they round: one divides as double, the other as float.
  const double writerBase = static_cast<float>(std::pow(double{max} / min, 1.0 / 256));
  const double readerBase = static_cast<float>(std::pow(double{max / min}, 1.0 / 256));
  const double code = std::floor(std::log(double{weight / min}) / std::log(writerBase));
  // With min 1 and max 16, a weight of 5 gets code 148 and reads back as about 4.97. The maximum
  // itself would reach 256, so it is capped at 255.
  return min * std::pow(readerBase, std::min(code, 255.0));
}

// One for each record of the index.
std::vector<float> DocumentWeights(const CorpusT& corpus) {
  std::vector<float> weights;
  for (const PartitionT& partition : corpus.partitions) {
    std::vector<float> exact;
    for (const RecordT& record : partition) {
      exact.push_back(corpus.mode == RecordMode ? 1 : ExactWeight(record, corpus.weighting));
    }
    // The range is that of one partition, which must hold at least one record.
    const auto [min, max] = std::ranges::minmax(exact);
    for (const float weight : exact) weights.push_back(Quantised(weight, min, max));
  }
  return weights;
}

double TermWeight(int weighting, double tf, double weight, double holders, double records) {
  if (weighting == kParamLogWeight) return (std::log(tf) + 1) / weight;
  if (weighting != kParamMaxTfWeight) return 1;
  const double brevity = std::min(1.0, 25 / weight);
  const double rarity = std::log(tf + 0.5) * std::log(records / holders) * 0.6;
  // With one record log(records) is 0, so the division is skipped.
  const double share = records == 1 ? 0 : rarity / (std::log(weight + 1) * std::log(records));
  return 0.4 + 0.6 * (0.4 * brevity + share);
}

}  // namespace

std::vector<ScoreT> Scores(const CorpusT& corpus, const std::vector<RankedTermT>& terms,
                           const QueryT* filter, size_t maximum) {
  const std::vector<float> weights = DocumentWeights(corpus);
  const CountsT admitted = filter ? Counts(Answer(corpus, *filter)) : CountsT();
  std::vector<CountsT> counts;
  for (const RankedTermT& term : terms) counts.push_back(Counts(Postings(corpus, term.term)));

  std::vector<ScoreT> scores;
  // The cut at `maximum` follows record order, not score.
  for (uint32_t record = 1; record <= weights.size() && scores.size() < maximum; ++record) {
    bool qualifies = !corpus.deleted.contains(record) && (!filter || admitted.contains(record));
    double score = 0;
    for (size_t i = 0; i < terms.size(); ++i) {
      const bool holds = counts[i].contains(record);
      // A held term disqualifies under "-", a lacking one under "+".
      if (terms[i].sign == (holds ? "-" : "+")) qualifies = false;
      if (!holds) continue;
      score += TermWeight(corpus.weighting, counts[i][record], weights[record - 1],
                          counts[i].size(), weights.size());
    }
    // A record holding none of the terms scores 0 and is left out, so a query of "-" terms alone
    // finds nothing.
    if (qualifies && score > 0) scores.push_back({record, static_cast<float>(score)});
  }
  return scores;
}

}  // namespace model
