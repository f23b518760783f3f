#pragma once

#include "query/cursor.h"

// One occurrence of a field: the places from its start mark up to its end mark.
struct FieldSpanT {
  PlaceT start;
  PlaceT end;
};

// Reads the occurrence whose start mark the cursor stands on. A field's marks alternate within a
// record, and one that is left open runs to the record's end.
inline FieldSpanT ReadFieldSpan(CursorT& marks) {
  FieldSpanT span{marks.Where(), RecordEnd(marks.Where())};
  marks.Next();
  if (marks.Where() < span.end) {
    span.end = marks.Where();
    marks.Next();
  }
  return span;
}
