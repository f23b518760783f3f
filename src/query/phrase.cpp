#include "query/processor.h"

namespace {

// Leapfrogs to the first place from `start` on where word i stands i positions further, for every
// i. Gives kNowhere without one.
PlaceT SeekPhrase(CursorsT& words, std::span<const size_t> order, PlaceT start) {
  for (size_t agreed = 0; agreed < order.size();) {
    const size_t offset = order[agreed];
    if (start >= kNowhere - offset) return kNowhere;
    CursorT& word = words[offset];
    word.Seek(start + offset);
    if (word.Ended()) return kNowhere;
    if (word.Where() == start + offset) {
      ++agreed;
    } else {
      // A phrase begins at position 1 at the earliest, whichever of its words proposes the place.
      start =
          PositionOf(word.Where()) > offset ? word.Where() - offset : RecordStart(word.Where()) + 1;
      agreed = 0;
    }
  }
  return start;
}

}  // namespace

QueryVectorBaseT* QueryProcessorT::ProcessPhrase2(QueryVectorBaseT*, QueryVectorBaseT*,
                                                  long* status) {
  CursorsT words(inputs_, status);
  if (words.AnyEnded()) return NoHits(status);
  if (words.size() == 1) return ProcessCopy(status);
  ResultT result(live_, status);
  const std::vector<size_t> order = words.ByRarity();
  for (PlaceT start = Place(1, 1); (start = SeekPhrase(words, order, start)) != kNowhere; ++start) {
    // Occurrences can overlap.
    for (const CursorT& word : words) result.AddOnce(Unweighted(word.Hit()));
  }
  return result.Finish();
}
