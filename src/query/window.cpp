#include <algorithm>

#include "query/processor.h"

namespace {

// Finds the first window that ends at `end` or later and that every input hits, and gives its end;
// kNowhere without one. An input hits it with the last hit that it gave, or with one still to come.
PlaceT SeekWindow(CursorsT& cursors, std::span<const size_t> order, std::span<const PlaceT> given,
                  uint32_t window, PlaceT end) {
  for (size_t agreed = 0; agreed < order.size() && end != kNowhere;) {
    const PlaceT start = end - std::min(window, PositionOf(end));
    const size_t input = order[agreed++];
    if (given[input] >= start) continue;
    CursorT& cursor = cursors[input];
    cursor.Seek(start);
    if (cursor.Where() > end) {
      end = cursor.Where();
      agreed = 0;
    }
  }
  return end;
}

}  // namespace

QueryVectorBaseT* QueryProcessorT::ProxList(unsigned long window, long* status) {
  CursorsT cursors(inputs_, status);
  if (cursors.AnyEnded()) return NoHits(status);
  ResultT result(live_, status);
  const std::vector<size_t> order = cursors.ByRarity();
  std::vector<PlaceT> given(cursors.size(), 0);
  PlaceT end = 0;  // of the window whose hits are being added
  while (end != kNowhere) {
    CursorT& first = cursors.First();
    if (first.Where() > end) {
      end = SeekWindow(cursors, order, given, Clamp32(window), first.Where());
    } else {
      result.AddOnce(Unweighted(first.Hit()));
      given[&first - cursors.data()] = first.Where();
      first.Next();
    }
  }
  return result.Finish();
}
