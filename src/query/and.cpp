/*
 * Finds the records that all inputs hit, or all but a permitted number, and merges the hits of
 * each such record into the result. Both forms first bring the cursors to a candidate record, then
 * consume its hits, which moves them on to the next.
 */
#include "query/processor.h"

namespace {

// Leapfrogs to the next record that every cursor hits, and gives its start; kNowhere without one.
PlaceT SeekCommonRecord(CursorsT& cursors, std::span<const size_t> order) {
  PlaceT wanted = 0;
  for (size_t agreed = 0; agreed < order.size();) {
    CursorT& cursor = cursors[order[agreed]];
    cursor.Seek(wanted);
    if (cursor.Ended()) return kNowhere;
    const PlaceT reached = RecordStart(cursor.Where());
    // A cursor that overshoots sets a new target and restarts the round. If the rarest stands at
    // record 5 and the second lands on 8, the rarest must now seek 8.
    agreed = agreed == 0 || reached == wanted ? agreed + 1 : 0;
    wanted = reached;
  }
  return wanted;
}

}  // namespace

QueryVectorBaseT* QueryProcessorT::ProcessNonFuzzyAnd(long* status) {
  CursorsT cursors(inputs_, status);
  if (cursors.AnyEnded()) return NoHits(status);
  ResultT result(live_, status);
  const std::vector<size_t> order = cursors.ByRarity();
  for (PlaceT record; (record = SeekCommonRecord(cursors, order)) != kNowhere;) {
    result.MergeUpTo<&ResultT::AddOnce>(cursors, RecordEnd(record));
  }
  return result.Finish();
}

QueryVectorBaseT* QueryProcessorT::ProcessAnd(unsigned long missing, long* status) {
  if (missing == 0) return ProcessNonFuzzyAnd(status);
  const size_t needed = Needed(missing);
  if (needed == 1) return ProcessOr(status);
  ResultT result(live_, status);
  CursorsT cursors(inputs_, status);
  for (PlaceT record; (record = cursors.SeekQuorum(needed)) != kNowhere;) {
    const PlaceT end = RecordEnd(record);
    // SeekQuorum gives only a candidate, so the hits are counted before merging.
    if (cursors.CountBefore(end) >= needed) result.MergeUpTo<&ResultT::AddOnce>(cursors, end);
  }
  return result.Finish();
}
