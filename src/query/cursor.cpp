#include "query/cursor.h"

#include <numeric>

std::vector<size_t> CursorsT::ByRarity() const {
  std::vector<size_t> order(size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::sort(order, {}, [this](size_t input) { return (*this)[input].Records(); });
  return order;
}

PlaceT CursorsT::SeekQuorum(size_t needed) {
  if (needed > size()) return kNowhere;
  places_.resize(size());
  std::ranges::transform(*this, places_.begin(), &CursorT::Where);
  // Before the record of the needed-th cursor, too few of them have a hit.
  std::ranges::nth_element(places_, places_.begin() + (needed - 1));
  const PlaceT decisive = places_[needed - 1];
  if (decisive == kNowhere) return kNowhere;
  Seek(RecordStart(decisive));
  return RecordStart(decisive);
}
