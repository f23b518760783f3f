/*
 * Puts arbitrary queries to sound indexes and checks that the answers agree with one another. The
 * first byte selects the index and how the texts are converted, and the two texts that follow
 * become the Boolean and the ranked query. The Boolean text is then also looked up as an
 * identifier and as a word. The indexes live on between inputs, so each run sets the options it
 * depends on anew.
 */
#include <numeric>
#include <set>

#include "fuzz/fuzzers.h"
#include "fuzz/input.h"

namespace {

// The low bits of the options choose the index.
constexpr uint8_t kIndexBits = 0x03;
constexpr uint8_t kRaw = 0x04;  // the text goes past the converters
constexpr uint8_t kLongForm = 0x08;
constexpr uint8_t kNormalized = 0x10;
constexpr uint8_t kFewRanked = 0x20;

constexpr size_t kLongestStretch = 6000;

// Stretched queries are slow. Were they an option, so would be nearly every mutation of one.
bool IsChosenForStretching(const std::string& text) {
  constexpr unsigned kOneIn = 61;
  // Depends on the text alone, so an input behaves the same on each run. "=" has code 61 and is
  // chosen, while "a" with 97 leaves 36 and is not.
  return std::accumulate(text.begin(), text.end(), 0u) % kOneIn == 0;
}

// "(~a~)" becomes "(((a)))", which lets a short input reach the limits on depth and on operands.
std::string Stretch(const std::string& text) {
  const size_t first = text.find('~'), last = text.rfind('~');
  if (first == text.npos) return text;
  const std::string head = text.substr(0, first), tail = text.substr(last + 1);
  // Dividing by the whole length bounds the result: "(~a~)" has five characters and gets 1200
  // brackets on each side. A text of more than 6000 characters gives 0 and keeps only what stands
  // between the marks. The text holds a "~" here, so its size is not 0.
  const size_t times = kLongestStretch / text.size();
  std::string stretched;
  for (size_t i = 0; i < times; ++i) stretched += head;
  // With a single "~" there is no middle: "a~b" becomes 2000 times "a", then 2000 times "b".
  if (first != last) stretched += text.substr(first + 1, last - first - 1);
  for (size_t i = 0; i < times; ++i) stretched += tail;
  return stretched;
}

// Empty for no query.
BufferT Prepare(std::string text, uint8_t options) {
  if (text.empty()) return {};
  if (IsChosenForStretching(text)) text = Stretch(text);
  if (options & kLongForm) {
    BufferT shortened = ExactText(text);
    // Rewrites the buffer in place. The options double as the distance, which is at least 8 here
    // because kLongForm is set.
    ftLongQueryFormToShortQueryForm(shortened.data(), /*nearDistance=*/options);
    text = AsChars(shortened.data());
  }
  if (options & kRaw) return ExactText(text);
  // Four bytes for each byte of text and one for the NUL, so "a & b" gets 21. The result is then
  // copied to its exact size, so that reading past its NUL is noticed.
  BufferT converted(4 * text.size() + 1);
  ftConvertQuery(ExactText(text).data(), converted.data());
  return ExactText(AsChars(converted.data()));
}

void ExpectLive(const TestIndexT& index, unsigned long record) {
  EXPECT_TRUE(record >= 1 && record <= index.RecordCount()) << record;
  EXPECT_FALSE(Must(ftIsRecordDeleted, index, record)) << record;
}

void CheckResult(const TestIndexT& index, QueryVectorBaseT* result, bool ranked) {
  const HitListT hits = HitsOf(result);
  const RecordListT records = RecordsOf(hits);
  for (const unsigned long record : records) ExpectLive(index, record);
  if (ranked) {
    // The comparison is strict, so equal weights may stand in any order.
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                               [](const auto& a, const auto& b) { return a.weight > b.weight; }));
    // A ranked result has one hit for each record.
    EXPECT_EQ(std::set(records.begin(), records.end()).size(), hits.size());
  } else {
    // A place can come more than once, as from "a w:2 a". It then counts as one hit.
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end())) << testing::PrintToString(hits);
  }
  unsigned long total, recordCount, hitCount;
  Must(ftNumHits, result, &total, &recordCount, &hitCount);
  EXPECT_EQ(recordCount, records.size());
  EXPECT_EQ(hitCount, std::set(hits.begin(), hits.end()).size());
}

void Ask(const TestIndexT& index, const BufferT& ranked, const BufferT& boolean) {
  long status;
  const TestVectorT result(ftProcessQuery(index, ranked.empty() ? nullptr : ranked.data(),
                                          boolean.empty() ? nullptr : boolean.data(), &status));
  EXPECT_NE(status, kOutOfMemory);
  // A failure must not come with a result. Success without one is allowed.
  EXPECT_TRUE(status >= 0 || !result);
  if (result) CheckResult(index, result.get(), !ranked.empty());
}

void LookUp(const TestIndexT& index, const BufferT& id, const std::string& text) {
  // Zero stands for no record, since records count from 1. An unknown identifier is no failure of
  // the test.
  unsigned long record = 0;
  if (!id.empty()) StatusOf(ftFindRecordID, index, id.data(), &record);
  if (record != 0) ExpectLive(index, record);

  // The length has to fit in the single byte that starts the key.
  const std::string word = text.substr(0, UINT8_MAX);
  DictionaryCursorT cursor{};
  BooleanT found;
  unsigned long records, hits;
  Must(ftFindKey, index, &cursor, ExactBytes(static_cast<char>(word.size()) + word).data(), &found,
       &records, &hits);
  // The dictionary and the search must agree on whether the word exists.
  EXPECT_EQ(found != 0, !index.WordHits(word).empty());
}

}  // namespace

QueryFuzzerT::QueryFuzzerT() {
  // There must be four, one for each value of kIndexBits, or Run would index past the end. A deque
  // leaves its elements in place as it grows.
  for (const SampleT& sample :
       {SampleT{{WordMode}, {20, 3}, 1}, SampleT{{WordMode, {kParamLogWeight}}, {9}},
        SampleT{{IdfMode}, {20, 3}}, SampleT{{RecordMode}, {20, 3}}}) {
    const std::string name = "index" + std::to_string(indexes_.size());
    Fill(indexes_.emplace_back(scratch_, sample.kind, name), sample);
  }
}

void QueryFuzzerT::Run(std::string_view bytes) const {
  InputT input(bytes);
  const uint8_t options = input.Byte();
  const TestIndexT& index = indexes_[options & kIndexBits];
  Must(ftSetNormalizedHits, index, (options & kNormalized) != 0);
  // Set for each input, because an earlier one may have left another limit.
  Must(ftSetMaxRankedHits, index, options & kFewRanked ? 3 : UINT32_MAX);

  // Taken in a statement of its own, since the order in which arguments are evaluated is not fixed
  // and the Boolean text has to come first.
  const std::string text = input.Text();
  const BufferT boolean = Prepare(text, options);
  Ask(index, Prepare(input.Text(), options), boolean);
  LookUp(index, boolean, text);
}
