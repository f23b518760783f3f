// The steps of a window search, for hosts that write their own.
#include <algorithm>

#include "query/processor.h"

namespace {

constexpr long kNotInRecord = -1;
constexpr long kOutsideWindow = 0;
constexpr long kInsideWindow = 1;

}  // namespace

// The maximum starts at place 0, which is what gives zeros without a usable input. An input
// without records is passed over before its current hit is read.
void QueryProcessorT::GetHighestVector(TermInstanceT* highest) const {
  PlaceT place = 0;
  for (const QueryVectorBaseT* input : inputs_) {
    if (input && input->numRecords > 0) place = std::max(place, Place(*input->current));
  }
  highest->record = RecordOf(place);
  highest->position = PositionOf(place);
}

// The array has no length of its own: it must hold at least as many entries as there are inputs.
// Among equal places the earliest entry wins.
QueryVectorBaseT* QueryProcessorT::GetSmallest(QueryVectorBaseT* const* vectors) const {
  QueryVectorBaseT* smallest = nullptr;
  for (QueryVectorBaseT* vector : std::span(vectors, inputs_.size())) {
    if (!vector || vector->phraseOffset == kExhausted) continue;
    if (!smallest || Place(*vector->current) < Place(*smallest->current)) smallest = vector;
  }
  return smallest;
}

long QueryProcessorT::WithinRange(unsigned long window, const TermInstanceT* hit,
                                  const TermInstanceT* end) const {
  if (hit->record != end->record) return kNotInRecord;
  // The first comparison keeps the unsigned subtraction from wrapping. With a window of 5 that
  // ends at 20, positions 15 to 20 give 1, while 14 and 21 give 0.
  const bool inside = hit->position <= end->position && end->position - hit->position <= window;
  return inside ? kInsideWindow : kOutsideWindow;
}

long QueryProcessorT::NearEnough(unsigned long window, TermInstanceT* end, long* status) {
  *status = kOk;
  // Keeps the subtraction below inside the record. With a window of 10, an end at position 4 moves
  // to 10, so the seek starts at position 0.
  end->position = std::max(end->position, Clamp32(window));
  size_t ended = 0;
  for (QueryVectorBaseT* input : inputs_) {
    CursorT cursor(input, status);
    if (cursor.Ended()) return kNotInRecord;
    cursor.Seek(Place(*end) - Clamp32(window));
    if (*status < 0) return kNotInRecord;
    if (cursor.Ended()) {
      ++ended;
    } else if (const long answer = WithinRange(window, &cursor.Hit(), end);
               answer != kInsideWindow) {
      return answer;
    }
  }
  if (ended == 0) return kInsideWindow;
  *status = kEndOfVector;
  return ended == inputs_.size() ? kNotInRecord : kInsideWindow;
}
