#include <utility>

#include "query/processor.h"

namespace {

struct SideT {
  CursorT cursor;
  bool pending = false;  // its hit is near one of the other side's that has been added
};

// `first` does not lie after `second`.
bool Near(PlaceT first, PlaceT second, uint32_t distance) {
  return second < RecordEnd(first) && second - first <= distance;
}

}  // namespace

// A sweep that compares each hit with the other input's next one. That finds every record in which
// the two come close enough, and the closest pairs in it.
QueryVectorBaseT* QueryProcessorT::ProcessProximity(unsigned long wideDistance, long* status) {
  SideT a{{Input(0), status}};
  SideT b{{Input(1), status}};
  if (a.cursor.Ended() || b.cursor.Ended()) return NoHits(status);
  ResultT result(live_, status);
  const uint32_t distance = Clamp32(wideDistance);
  while (true) {
    const bool aFirst = a.cursor.Where() <= b.cursor.Where();
    SideT& first = aFirst ? a : b;
    SideT& second = aFirst ? b : a;
    const PlaceT place = first.cursor.Where();
    const bool near = Near(place, second.cursor.Where(), distance);
    second.pending |= near;
    if (std::exchange(first.pending, false) || near) {
      result.Add(first.cursor.Hit());
      first.cursor.Next();
    } else if (second.cursor.Where() < RecordEnd(place)) {
      first.cursor.Next();
    } else {
      first.cursor.Seek(RecordStart(second.cursor.Where()));
    }
    if (first.cursor.Ended()) {
      for (; Near(place, second.cursor.Where(), distance); second.cursor.Next()) {
        result.Add(second.cursor.Hit());
      }
      return result.Finish();
    }
  }
}
