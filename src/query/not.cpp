/*
 * Copies the kept input's hits up to the next record that a removed input hits, then jumps over
 * that whole record, so positions within a record play no part.
 */
#include "query/processor.h"

QueryVectorBaseT* QueryProcessorT::Subtract(QueryVectorBaseT* kept,
                                            std::span<QueryVectorBaseT* const> removed,
                                            long* status) {
  if (!kept) return NoHits(status);
  ResultT result(live_, status);
  CursorT cursor(kept, status);
  CursorsT others(removed, status);
  while (!cursor.Ended()) {
    // Seeks to the record's start, not to the hit, because a removed hit earlier in the same
    // record excludes it too.
    others.Seek(RecordStart(cursor.Where()));
    if (others.empty() || others.First().Ended()) {
      result.AddUpTo(cursor, kNowhere);
    } else {
      const PlaceT excluded = others.First().Where();
      result.AddUpTo(cursor, RecordStart(excluded));
      cursor.Seek(RecordEnd(excluded));
    }
  }
  return Rewound(result.Finish(), status);
}

QueryVectorBaseT* QueryProcessorT::ProcessNot(long* status) {
  if (inputs_.empty()) return NoHits(status);
  return Subtract(inputs_.front(), std::span(inputs_).subspan(1), status);
}

QueryVectorBaseT* QueryProcessorT::Not(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status) {
  return Subtract(a, {&b, 1}, status);
}
