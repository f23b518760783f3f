/*
 * Keeps the hits that lie inside occurrences of a field. Records with enough inputs are found
 * first, then the marks catch up, and each occurrence is tested by itself. Both operators run this
 * loop and differ in their inputs and in how many of them must be present.
 */
#include "query/field.h"

#include "query/processor.h"

QueryVectorBaseT* QueryProcessorT::InsideFields(std::span<QueryVectorBaseT* const> inputs,
                                                QueryVectorBaseT* field, size_t needed,
                                                long* status) {
  ResultT result(live_, status);
  CursorsT cursors(inputs, status);
  CursorT marks(field, status);
  for (PlaceT record; (record = cursors.SeekQuorum(needed)) != kNowhere;) {
    // Only whole records of marks can be passed: within one, counting tells a start from an end.
    marks.Seek(record);
    if (marks.Ended()) break;
    const FieldSpanT span = ReadFieldSpan(marks);
    // The marks may stand in a later record, and the inputs then follow them there.
    cursors.Seek(span.start);
    if (cursors.CountBefore(span.end) >= needed) result.MergeUpTo<&ResultT::Add>(cursors, span.end);
  }
  return result.Finish();
}

QueryVectorBaseT* QueryProcessorT::ProcessFieldMember(long* status) {
  QueryVectorBaseT* const subject = Input(0);
  return InsideFields({&subject, 1}, Input(1), 1, status);
}

QueryVectorBaseT* QueryProcessorT::ProcessFieldAnd(QueryVectorBaseT* field, unsigned long missing,
                                                   BooleanT any, long* status) {
  return InsideFields(inputs_, field, any ? 1 : Needed(missing), status);
}
