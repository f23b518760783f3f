/*
 * Keeps the hits of records that exactly one input holds, settling each record as a whole.
 */
#include "query/processor.h"

QueryVectorBaseT* QueryProcessorT::ProcessXOR(long* status) {
  ResultT result(live_, status);
  CursorsT cursors(inputs_, status);
  while (!cursors.empty()) {
    CursorT& first = cursors.First();
    if (first.Ended()) break;
    const PlaceT end = RecordEnd(first.Where());
    // Otherwise several inputs share the record, and all move past it.
    if (cursors.CountBefore(end) == 1) {
      result.AddUpTo(first, end);
    } else {
      cursors.Seek(end);
    }
  }
  return result.Finish();
}
