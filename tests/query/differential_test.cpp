/*
 * Puts the same random corpus into a real index and into a simple model, sends random queries to
 * both and compares the answers. Each setting fixes the mode, the weighting and the partition
 * sizes. The fixture draws the corpus, writes its records out as text, adds them partition by
 * partition and then deletes the same records that the model leaves out. One test compares the
 * hits of boolean queries, the other the scores of ranked ones, both raw and normalised.
 */
#include <cmath>
#include <map>

#include "query/generator.h"
#include "support/testindex.h"

namespace {

using namespace model;

// More hits than this in one vector go to its temporary file.
constexpr size_t kHitsInMemory = 6400;

struct SettingT {
  const char* name;
  int mode;
  int weighting;
  std::vector<uint32_t> partitions;
  uint32_t longestRecord;
  bool deletions;
  // The number of boolean queries. The ranked test runs a fifth as many.
  int queries;
  // Set where the corpus is large enough for one result to outgrow kHitsInMemory. The boolean test
  // then makes sure that this happens.
  bool spills = false;
};

// A weighting of 0 means that none is given when the index is created. The spilling settings hold
// thousands of records and so run few queries.
const SettingT kSettings[] = {
    {"Word", WordMode, kParamMaxTfWeight, {90}, 16, false, 1500},
    {"WordPartitions", WordMode, kParamLogWeight, {40, 1, 17, 32}, 16, true, 1500},
    {"WordLongRecords", WordMode, kParamMaxTfWeight, {9, 8}, 200, true, 300},
    {"WordOneRecord", WordMode, kParamMaxTfWeight, {1}, 60, false, 200},
    {"WordSpilling", WordMode, kParamMaxTfWeight, {2500, 300}, 12, true, 60, true},
    {"Record", RecordMode, 0, {90}, 10, true, 500},
    {"RecordPartitions", RecordMode, kParamMaxTfWeight, {30, 2, 50}, 10, false, 500},
    {"RecordSpilling", RecordMode, 0, {9000}, 5, true, 25, true},
    {"Idf", IdfMode, kParamLogWeight, {90}, 10, false, 500},
    {"IdfPartitions", IdfMode, kParamMaxTfWeight, {16, 33, 40}, 10, true, 500},
    {"IdfSpilling", IdfMode, kParamLogWeight, {100, 8000}, 5, false, 25, true},
};

// GoogleTest finds this by its name and prints a setting as its name instead of its bytes.
void PrintTo(const SettingT& setting, std::ostream* out) { *out << setting.name; }

std::string RecordText(const RecordT& record) {
  std::string text;
  for (const TokenT& token : record) {
    // A word stands as it is, a mark gets a leading "<", and a number is written with its name, as
    // in "#size=12".
    if (token.kind != TokenT::kWord) text += token.kind == TokenT::kMark ? '<' : '#';
    text += token.text;
    if (token.kind == TokenT::kNumber) text += '=' + std::to_string(token.number);
    text += ' ';
  }
  return text;
}

IndexKindT KindOf(const SettingT& setting) {
  IndexKindT kind{.mode = static_cast<uint32_t>(setting.mode)};
  if (setting.weighting) kind.codes = {static_cast<IndexCreationParamCode>(setting.weighting)};
  return kind;
}

class Differential : public testing::TestWithParam<SettingT> {
 protected:
  // The corpus is complete by now, since members are built before this body runs. Each of its
  // partitions goes into one Add call, so the index has the same partitions as the model.
  // Deletions follow once all the records have their numbers.
  Differential() {
    corpus_.weighting = setting_.weighting;
    for (const PartitionT& partition : corpus_.partitions) {
      TestRecordsT records;
      for (const RecordT& record : partition) records.emplace_back(RecordText(record));
      index_.Add(records);
    }
    index_.Delete({corpus_.deleted.begin(), corpus_.deleted.end()});
  }

  HitListT Ranked(const std::string& ranked, const std::string& filter, bool normalised) {
    Must(ftSetNormalizedHits, index_, normalised);
    return index_.Ranked(ranked, filter);
  }

  void ExpectScores(const std::string& ranked, const std::string& filter,
                    const std::vector<ScoreT>& expected) {
    SCOPED_TRACE(ranked + " within " + filter);
    const HitListT raw = Ranked(ranked, filter, false);
    const HitListT normalised = Ranked(ranked, filter, true);
    ASSERT_EQ(raw.size(), expected.size());
    // The weights of the two lists differ, as the loop below checks, so this compares which hits
    // there are and their order.
    ASSERT_EQ(normalised, raw);
    // Heavier hits come first, and equal weights are ordered by record number.
    ASSERT_TRUE(std::ranges::is_sorted(
        raw, {}, [](const TestHitT& hit) { return std::pair(-hit.weight, hit.record); }));

    std::map<unsigned long, float> scores;
    double squares = 0;
    for (const auto& [record, score] : expected) {
      scores[record] = score;
      squares += score * score;
    }
    // The norm is 1.3 times the root mean square of the scores. For scores 3 and 4 it is 1.3 *
    // sqrt(25 / 2), about 4.60, so they become 0.65 and 0.87. Anything above 1 is cut to 1. With
    // no expected hits the loop never uses it.
    const double norm = std::sqrt(squares / expected.size()) * 1.3;
    for (size_t i = 0; i < raw.size(); ++i) {
      // Taking the score out leaves 0 behind, so a record that comes back twice, or one the model
      // does not know, is held against 0 and fails.
      const float score = std::exchange(scores[raw[i].record], 0);
      ASSERT_NEAR(raw[i].weight, score, score * 1e-6) << "record " << raw[i].record;
      ASSERT_NEAR(normalised[i].weight, std::min(1.0, score / norm), 1e-6);
    }
  }

  // These members are built in this order and each needs the ones before it: the setting gives the
  // seed, the generator draws the corpus, and the index needs its directory.
  const SettingT& setting_ = GetParam();
  // The seed comes from the setting alone, so a failing query comes back on the next run.
  GeneratorT generator_{setting_.partitions[0] * setting_.mode};
  CorpusT corpus_ = generator_.Corpus(setting_.mode, setting_.partitions, setting_.longestRecord,
                                      setting_.deletions);
  ScratchT scratch_;
  TestIndexT index_{scratch_, KindOf(setting_)};
};

TEST_P(Differential, BooleanQueriesGiveTheHitsOfTheModel) {
  int answered = 0;
  size_t largest = 0;
  for (int i = 0; i < setting_.queries; ++i) {
    QueryT query = generator_.Query(1 + generator_.Below(4));
    if (setting_.spills && i % 3 == 0) {
      // Few random operands spill, and this one does.
      query.operands[0] = {.op = OpT::kWildcard, .text = "*"};
    }
    HitListT expected;
    for (const auto& [record, position] : Answer(corpus_, query)) {
      expected.push_back({record, position});
    }
    const std::string text = generator_.Text(query);
    ASSERT_EQ(index_.Hits(text), expected) << text;
    answered += !expected.empty();
    largest = std::max(largest, expected.size());
  }
  // Comparing nothing with nothing proves little, so more than a fifth of the queries must find
  // something.
  EXPECT_GT(answered, setting_.queries / 5);
  EXPECT_TRUE(!setting_.spills || largest > kHitsInMemory) << largest;
}

TEST_P(Differential, RankedQueriesGiveTheScoresOfTheModel) {
  // The repeated largest value makes unlimited results common, and the small ones down to 0 test
  // the cut.
  constexpr uint32_t kMaxima[] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, 1000, 45, 7, 2, 1, 0};
  // An assertion in ExpectScores leaves only that function, so the loop itself has to stop at a
  // failure.
  for (int i = 0; i < setting_.queries / 5 && !HasFailure(); ++i) {
    std::vector<RankedTermT> terms = generator_.RankedTerms();
    // The first query ranks every word without a filter and without a limit, which gives the
    // largest result.
    if (i == 0) terms = {{"", {.op = OpT::kWildcard, .text = "*"}}};
    std::string ranked;
    for (const auto& [sign, term] : terms) ranked += sign + term.text + ' ';
    const bool filtered = i % 3 == 2;
    // Drawn even when it is not used, so each round takes a filter from the random sequence.
    const QueryT filter = generator_.Query(1);
    const uint32_t maximum = kMaxima[i == 0 ? 0 : generator_.Below(std::size(kMaxima))];
    Must(ftSetMaxRankedHits, index_, maximum);
    ExpectScores(ranked, filtered ? generator_.Text(filter) : "",
                 Scores(corpus_, terms, filtered ? &filter : nullptr, maximum));
  }
}

// The setting's name becomes part of the test's name, so it must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(, Differential, testing::ValuesIn(kSettings),
                         [](const auto& test) { return test.param.name; });

}  // namespace
