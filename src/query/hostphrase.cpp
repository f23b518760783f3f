// The steps of a phrase search, for hosts that write their own.
#include <algorithm>

#include "query/processor.h"

namespace {

constexpr long kEnded = -1;
constexpr long kAligned = 1;
constexpr long kPivotMoved = 2;

// A position before the record's start stands for that start.
bool Advance(QueryVectorBaseT* vector, uint32_t record, int64_t position, long* status) {
  vector->NextHit(record, std::max<int64_t>(position, 0), status);
  return *status == kOk;
}

}  // namespace

// The place in the phrase becomes each word's phraseOffset. The pivot is the word in the fewest
// records, the first of equals, so that the fewest places have to be tried. A null input ends the
// loading with null, as the phrase cannot occur.
QueryVectorBaseT* QueryProcessorT::LoadPhraseArray(QueryVectorBaseT** toAlign,
                                                   QueryVectorBaseT** toOutput) {
  QueryVectorBaseT* pivot = nullptr;
  for (size_t leaf = 0; leaf < inputs_.size(); ++leaf) {
    QueryVectorBaseT* const word = toAlign[leaf] = toOutput[leaf] = inputs_[leaf];
    if (!word) return nullptr;
    word->phraseOffset = leaf;
    if (!pivot || word->numRecords < pivot->numRecords) pivot = word;
  }
  return pivot;
}

long QueryProcessorT::CheckThatPhraseMayExist(QueryVectorBaseT* const* words,
                                              unsigned long n) const {
  return std::all_of(words, words + n, [](auto* word) { return word && word->numRecords > 0; });
}

// Tries to bring one word to its place beside the pivot. If the word lands further on, the pivot
// follows, and kPivotMoved tells the host that words aligned before have to be tried again.
long QueryProcessorT::AdvanceToPhrasePosition(QueryVectorBaseT* word, QueryVectorBaseT* pivot,
                                              long* status) {
  if (word == pivot) return kAligned;
  if (!word || !pivot) return kEnded;
  const auto movePivot = [&](uint32_t record, int64_t position) {
    return Advance(pivot, record, position, status) ? kPivotMoved : kEnded;
  };
  const uint32_t record = pivot->current->record;
  // Signed, because a word may stand before the pivot. Pivot offset 1 at position 10 and word
  // offset 3 give target 12; a word that lands on 15 sends the pivot to 13.
  const int64_t distance = int64_t{word->phraseOffset} - pivot->phraseOffset;
  const int64_t target = pivot->current->position + distance;
  if (word->current->record > record) return movePivot(word->current->record, 0);
  // The word would have to stand before the record's start. A pivot with offset 2 at position 1 is
  // sent to 2, the first position that leaves room for the words before it.
  if (word->current->record == record && target < 0) return movePivot(record, pivot->phraseOffset);

  const bool behind = word->current->record < record || word->current->position < target;
  if (behind && !Advance(word, record, target, status)) return kEnded;
  if (word->current->record == record && word->current->position == target) return kAligned;
  return movePivot(word->current->record, word->current->position - distance);
}

void QueryProcessorT::FindPhraseHighestPoint(RecWrdT* point, QueryVectorBaseT* const* words,
                                             unsigned long n) const {
  PlaceT highest = 0;
  for (const QueryVectorBaseT* word : std::span(words, n)) {
    if (word && word->phraseOffset < word->current->position && Place(*word->current) > highest) {
      highest = Place(*word->current) - word->phraseOffset;
    }
  }
  *point = {RecordOf(highest), std::max(PositionOf(highest), Clamp32(n))};
}

int PhraseSortCompare1(const void* a, const void* b) {
  const QueryVectorBaseT* const first = *static_cast<const QueryVectorBaseT* const*>(a);
  const QueryVectorBaseT* const second = *static_cast<const QueryVectorBaseT* const*>(b);
  if (!first || !second) return first ? 1 : -1;
  // Fewest records first: 3 against 7 gives 0 - 1.
  return (first->numRecords > second->numRecords) - (first->numRecords < second->numRecords);
}
