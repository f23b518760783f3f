/*
 * Answers a query by brute force: terms come from a scan over the tokens of a partition, and
 * operators then combine sorted lists of record and position pairs. InEveryPartition runs a
 * ScannerT over one partition at a time and joins the lists under index-wide record numbers.
 * Within a partition, Evaluate recurses into the operands and Operate picks the function that
 * combines them. Those functions need sorted inputs, since Inside searches by bisection, and they
 * return sorted lists in turn. Deleted records are dropped after an operator has run, not before.
 */
#include "query/model.h"

#include <fnmatch.h>

#include <algorithm>
#include <functional>
#include <span>

namespace model {
namespace {

using InputsT = std::vector<HitsT>;
using StretchT = std::span<const HitT>;

constexpr uint32_t kEndOfRecord = UINT32_MAX;

// The ends may come in either order, so 5 lies between 9 and 3.
template <class T>
bool Between(const T& value, const T& oneEnd, const T& otherEnd) {
  return std::min(oneEnd, otherEnd) <= value && value <= std::max(oneEnd, otherEnd);
}

// A number term must match the field as well as the range. Marks match no term, even when their
// name equals the word sought.
bool Matches(const QueryT& term, const TokenT& token) {
  if (term.op == OpT::kNumberRange) {
    return token.kind == TokenT::kNumber && token.text == term.text &&
           Between(token.number, term.number, term.lastNumber);
  }
  if (token.kind != TokenT::kWord) return false;
  if (term.op == OpT::kWildcard) return fnmatch(term.text.c_str(), token.text.c_str(), 0) == 0;
  if (term.op == OpT::kWordRange) return Between(token.text, term.text, term.lastText);
  return token.text == term.text;
}

HitsT EachOnce(HitsT hits) {
  std::ranges::sort(hits);
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

// The hits of a record from one position to another, both included.
StretchT Inside(const HitsT& hits, uint32_t record, uint32_t first = 0,
                uint32_t last = kEndOfRecord) {
  // The result is a view into `hits`, which must be sorted and must outlive it.
  return {std::lower_bound(hits.begin(), hits.end(), HitT{record, first}),
          std::upper_bound(hits.begin(), hits.end(), HitT{record, last})};
}

// Counts inputs, not hits: an input with three hits in the stretch adds one.
size_t InputsInside(const InputsT& inputs, uint32_t record, uint32_t first = 0,
                    uint32_t last = kEndOfRecord) {
  return std::ranges::count_if(
      inputs, [&](const HitsT& input) { return !Inside(input, record, first, last).empty(); });
}

void AddInside(HitsT& out, const InputsT& inputs, uint32_t record, uint32_t first, uint32_t last) {
  for (const HitsT& input : inputs) {
    for (const HitT& hit : Inside(input, record, first, last)) out.push_back(hit);
  }
}

// Keeps duplicates, so a hit found by two inputs appears twice.
HitsT All(const InputsT& inputs) {
  HitsT hits;
  for (const HitsT& input : inputs) hits.insert(hits.end(), input.begin(), input.end());
  std::ranges::sort(hits);
  return hits;
}

HitsT And(const InputsT& inputs, uint32_t missing) {
  HitsT hits = EachOnce(All(inputs));
  // With three inputs and `missing` 1, a record needs two of them. Adding `missing` on the left,
  // not subtracting it on the right, keeps the unsigned comparison right when it exceeds the
  // number of inputs.
  std::erase_if(
      hits, [&](HitT hit) { return InputsInside(inputs, hit.first) + missing < inputs.size(); });
  return hits;
}

// Those of `hits` in records that only one input hits.
HitsT Unshared(HitsT hits, const InputsT& inputs) {
  std::erase_if(hits, [&](HitT hit) { return InputsInside(inputs, hit.first) != 1; });
  return hits;
}

// Input i must hit position start + i. For a phrase of one word twice, with that word at 1, 2 and
// 3, the starts 1 and 2 both give position 2, and EachOnce drops the repeat. There must be at
// least one input.
HitsT Phrase(const InputsT& inputs) {
  HitsT hits;
  for (const auto& [record, start] : inputs[0]) {
    uint32_t length = 0;
    while (length < inputs.size() &&
           std::ranges::binary_search(inputs[length], HitT{record, start + length})) {
      ++length;
    }
    if (length < inputs.size()) continue;
    for (uint32_t i = 0; i < length; ++i) hits.emplace_back(record, start + i);
  }
  return EachOnce(hits);
}

// A stretch that every input hits can be slid to begin at a hit, losing none that it holds.
HitsT Window(const InputsT& inputs, uint32_t window) {
  HitsT hits;
  for (const auto& [record, start] : All(inputs)) {
    // Both ends count, so a window of 1 spans two positions: hits at 3 and 4 fit, hits at 3 and 5
    // do not.
    if (InputsInside(inputs, record, start, start + window) < inputs.size()) continue;
    AddInside(hits, inputs, record, start, start + window);
  }
  return EachOnce(hits);
}

// Which hits of a matching record proximity reports is defined by this sweep.
HitsT Proximity(const InputsT& inputs, uint32_t distance) {
  // Reads the first two inputs only. Each step takes the earlier front hit and compares it with
  // the other front alone, so some near hits go unreported. With distance 3, one input at 1 and 9
  // and the other at 3 and 4, the sweep gives 1 and 3 but not 4, which meets only 9. Without the
  // 9, the first input runs out at 1 and the inner loop adds both 3 and 4.
  const auto near = [&](HitT a, HitT b) {
    return a.first == b.first &&
           std::max(a.second, b.second) - std::min(a.second, b.second) <= distance;
  };
  HitsT hits;
  StretchT rest[] = {inputs[0], inputs[1]};
  bool pending[] = {false, false};
  while (!rest[0].empty() && !rest[1].empty()) {
    const size_t mover = rest[0].front() <= rest[1].front() ? 0 : 1;
    const size_t other = 1 - mover;
    const HitT hit = rest[mover].front();
    const bool isNear = near(hit, rest[other].front());
    if (isNear || pending[mover]) hits.push_back(hit);
    // `pending` notes that a waiting front hit was near one already passed, so it is still
    // reported when its own turn comes.
    pending[mover] = false;
    pending[other] |= isNear;
    rest[mover] = rest[mover].subspan(1);
    if (!rest[mover].empty()) continue;
    for (size_t i = 0; i < rest[other].size() && near(hit, rest[other][i]); ++i) {
      hits.push_back(rest[other][i]);
    }
  }
  return hits;
}

HitsT InFields(const InputsT& inputs, uint32_t missing, const HitsT& marks) {
  HitsT hits;
  for (size_t i = 0; i < marks.size(); ++i) {
    const auto [record, first] = marks[i];
    const bool closed = i + 1 < marks.size() && marks[i + 1].first == record;
    // Marks pair up as opening and closing: marks at 2, 6 and 9 give the stretches 2 to 5 and 9 to
    // the end. The opening position is included, which matters without word positions, where
    // everything sits at 1 and the stretch must cover the whole record.
    const uint32_t last = closed ? marks[++i].second - 1 : kEndOfRecord;
    if (InputsInside(inputs, record, first, last) + missing < inputs.size()) continue;
    AddInside(hits, inputs, record, first, last);
  }
  std::ranges::sort(hits);
  return hits;
}

bool HoldsMark(const CorpusT& corpus, const std::string& name) {
  for (const PartitionT& partition : corpus.partitions) {
    for (const RecordT& record : partition) {
      for (const TokenT& token : record) {
        if (token.kind == TokenT::kMark && token.text == name) return true;
      }
    }
  }
  return false;
}

// Answers in one partition, with the record numbers of the whole index.
struct ScannerT {
  HitsT Scan(const std::function<bool(const TokenT&)>& wanted) const {
    HitsT hits;
    for (uint32_t record = 0; record < records.size(); ++record) {
      for (uint32_t i = 0; i < records[record].size(); ++i) {
        // Records and positions count from 1. Without word positions each hit gets position 1, and
        // EachOnce then leaves one per record.
        if (wanted(records[record][i]))
          hits.emplace_back(base + record + 1, Positions() ? i + 1 : 1);
      }
    }
    return EachOnce(hits);
  }

  HitsT Term(const QueryT& term) const {
    return Scan([&](const TokenT& token) { return Matches(term, token); });
  }

  HitsT Marks(const std::string& name) const {
    // The choice is made for the whole index: one mark of this name in any partition stops words
    // of that name from acting as field limits everywhere.
    const TokenT::KindT kind = HoldsMark(corpus, name) ? TokenT::kMark : TokenT::kWord;
    return Scan([&](const TokenT& token) { return token.kind == kind && token.text == name; });
  }

  InputsT Inputs(const QueryT& query) const {
    InputsT inputs;
    for (const QueryT& operand : query.operands) inputs.push_back(Evaluate(operand));
    return inputs;
  }

  // The operands of an and must meet inside one occurrence of the first field.
  HitsT Member(const QueryT& query) const {
    const QueryT& inner = query.operands[0];
    const HitsT marks = Marks(query.operands[1].text);
    // Evaluating the and first would accept a record with one operand in one occurrence of the
    // field and the second in another. Passing its inputs and fuzzy count on applies both to each
    // occurrence. Further fields merely narrow the hits found.
    HitsT hits = inner.op == OpT::kAnd ? InFields(Inputs(inner), inner.number, marks)
                                       : InFields({Evaluate(inner)}, 0, marks);
    for (size_t i = 2; i < query.operands.size(); ++i) {
      hits = InFields({hits}, 0, Marks(query.operands[i].text));
    }
    return hits;
  }

  HitsT Operate(const QueryT& query) const {
    if (query.operands.empty()) return Term(query);
    if (query.op == OpT::kMember) return Member(query);
    const InputsT inputs = Inputs(query);
    if (query.op == OpT::kAnd) return And(inputs, query.number);
    if (query.op == OpT::kOr) return EachOnce(All(inputs));
    // Keeping the first input's hits where only one input hits removes the records of all later
    // operands.
    if (query.op == OpT::kNot) return Unshared(inputs[0], inputs);
    if (query.op == OpT::kXor) return Unshared(All(inputs), inputs);
    // Phrases, windows and proximity need positions, so without them they only ask that all
    // operands share a record.
    if (!Positions()) return And(inputs, 0);
    if (query.op == OpT::kPhrase) return Phrase(inputs);
    if (query.op == OpT::kWindow) return Window(inputs, query.number);
    return Proximity(inputs, query.number);
  }

  // A word keeps its deleted records until an operator takes it, which decides where the sweep of
  // a proximity ends.
  HitsT Evaluate(const QueryT& query) const {
    // A deleted record can change the hits of a live one. If the word at 1 in the proximity
    // example also hits a later, deleted record, its list does not run out at 1, and 4 goes
    // unreported.
    return query.op == OpT::kWord ? Term(query) : Live(Operate(query));
  }

  HitsT Live(HitsT hits) const {
    std::erase_if(hits, [&](HitT hit) { return corpus.deleted.contains(hit.first); });
    return hits;
  }

  bool Positions() const { return corpus.mode == WordMode; }

  const CorpusT& corpus;
  const PartitionT& records;
  uint32_t base;
};

HitsT InEveryPartition(const CorpusT& corpus, const std::function<HitsT(ScannerT)>& answer) {
  InputsT answers;
  uint32_t base = 0;
  for (const PartitionT& partition : corpus.partitions) {
    answers.push_back(answer({corpus, partition, base}));
    // Partitions of 3 and 2 records get the bases 0 and 3, so the second one starts at record 4.
    base += partition.size();
  }
  return All(answers);
}

}  // namespace

HitsT Answer(const CorpusT& corpus, const QueryT& query) {
  // The outer Live is for a query that is a single word, which Evaluate returns unfiltered.
  return InEveryPartition(corpus, [&](ScannerT in) { return in.Live(in.Evaluate(query)); });
}

HitsT Postings(const CorpusT& corpus, const QueryT& term) {
  return InEveryPartition(corpus, [&](ScannerT in) { return in.Term(term); });
}

}  // namespace model
