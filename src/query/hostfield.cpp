// The steps of a search inside fields, for hosts that write their own.
#include <algorithm>

#include "query/field.h"
#include "query/processor.h"

namespace {

constexpr long kNoOccurrence = -1;
constexpr long kLastOccurrence = 0;
constexpr long kMoreOccurrences = 1;

// Takes the top off the vector heap, and puts it back unless the move ends it.
template <class Move>
void MoveTop(QueryProcessorT& processor, long* status, Move move) {
  // The heap is ordered by current hits, so a vector has to leave it before it moves. One that
  // ends is dropped from the heap but not deleted.
  QueryVectorBaseT* const top = processor.TopOfVectorHeap();
  processor.DeleteMinFromVectorHeap();
  CursorT cursor(top, status);
  if (!cursor.Ended()) move(cursor);
  if (!cursor.Ended()) processor.InsertIntoVectorHeap(top);
}

}  // namespace

void QueryProcessorT::AdvanceAllVectorsToPoint(unsigned long record, unsigned long position,
                                               long* status) {
  *status = kOk;
  const PlaceT point = ClampedPlace(record, position);
  // The top is the earliest, so once it has reached the point all the others have too.
  while (*status >= 0 && TopOfVectorHeap() && Place(*TopOfVectorHeap()->current) < point) {
    MoveTop(*this, status, [point](CursorT& cursor) { cursor.Seek(point); });
  }
}

long QueryProcessorT::AdvanceFieldToPosition(QueryVectorBaseT* field, unsigned long record,
                                             unsigned long position, unsigned long* fieldRecord,
                                             unsigned long* start, unsigned long* end,
                                             long* status) {
  *status = kOk;
  if (!field) return kLastOccurrence;
  const PlaceT point = ClampedPlace(record, position);
  CursorT marks(field, status);
  // Starts at the record rather than at the point, which could lie between a start and its end and
  // so turn the pairs around.
  marks.Seek(RecordStart(point));
  if (marks.Ended()) return kNoOccurrence;
  // Occurrences that end before the point are passed. With 3 to 7 and 12 to 20, position 10 gives
  // the second; if no later one is left, the last one read is returned.
  FieldSpanT span = ReadFieldSpan(marks);
  while (span.end < point && !marks.Ended()) span = ReadFieldSpan(marks);
  if (*status < 0) return kNoOccurrence;

  *fieldRecord = RecordOf(span.start);
  *start = PositionOf(span.start);
  *end = span.end == RecordEnd(span.start) ? UINT32_MAX : PositionOf(span.end);
  return marks.Ended() ? kLastOccurrence : kMoreOccurrences;
}

void QueryProcessorT::OutputMatchingFieldHits(UncompressedQueryVectorT* result,
                                              unsigned long record, unsigned long end,
                                              unsigned long required, long* status) {
  *status = kOk;
  const auto inside = [=](const QueryVectorBaseT* vector) {
    return vector && vector->current->record == record && vector->current->position < end;
  };
  // With too few vectors inside, nothing is written and none moves. Only the end is tested, so the
  // vectors must already stand at the start, as AdvanceAllVectorsToPoint leaves them.
  if (static_cast<size_t>(std::ranges::count_if(vectorHeap_, inside)) < required) return;
  while (*status >= 0 && inside(TopOfVectorHeap())) {
    MoveTop(*this, status, [&](CursorT& cursor) {
      // A hit whose record live_ does not hold is still stepped over, or the loop would not move
      // on.
      if (live_.Holds(cursor.Hit().record)) result->AddInstance(&cursor.Hit(), status);
      cursor.Next();
    });
  }
}
