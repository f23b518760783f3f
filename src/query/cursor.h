#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "read/vector.h"

// How an operator reads an input: where it stands, the next hit, or the first hit from a place on.
//
// A cursor without a further hit stands at kNowhere, beyond every place, so the end needs no case
// of its own in a comparison. A null or empty vector begins there. So does a vector end that fails;
// its status is then kept for the operator, which need only look once it has run its course.
class CursorT {
 public:
  CursorT(QueryVectorBaseT* vector, long* status) : vector_(vector), status_(status) {
    if (vector && vector->numRecords > 0 && vector->current->record > 0) place_ = Place(Hit());
  }

  PlaceT Where() const { return place_; }
  bool Ended() const { return place_ == kNowhere; }

  // These three need a cursor that has not ended.
  const TermInstanceT& Hit() const { return *vector_->current; }
  uint32_t Records() const { return vector_->numRecords; }
  void Next() {
    if (vector_->current + 1 < vector_->handEnd) [[likely]] {
      place_ = Place(*++vector_->current);
    } else {
      Move([this](long* status) { vector_->NextHit(status); });
    }
  }

  // Stays put when it has reached the place already.
  void Seek(PlaceT wanted) {
    while (place_ < wanted) {
      if (vector_->SeekAtHand(wanted)) {
        place_ = Place(Hit());
      } else {
        Move([&](long* status) { vector_->NextHit(RecordOf(wanted), PositionOf(wanted), status); });
      }
    }
  }

  // Seeks, and gives the number of hits that it passed, most of them undecoded if they are many.
  // Needs a cursor that has not ended.
  uint32_t CountUpTo(PlaceT end) {
    const std::span<const TermInstanceT> atHand = vector_->HitsAtHand();
    if (Place(atHand.back()) >= end) {
      Seek(end);
      return &Hit() - atHand.data();
    }
    const uint32_t first = vector_->HitIndex();
    Seek(end);
    return (Ended() ? vector_->listInfo.entryCount : vector_->HitIndex()) - first;
  }

 private:
  template <class Step>
  void Move(Step step) {
    long status = kOk;
    step(&status);
    place_ = status == kOk ? Place(Hit()) : kNowhere;
    if (status < 0) *status_ = status;
  }

  PlaceT place_ = kNowhere;
  QueryVectorBaseT* vector_;
  long* status_;
};

// The cursors of an operator's inputs, in the order of entry.
class CursorsT : public std::vector<CursorT> {
 public:
  CursorsT(std::span<QueryVectorBaseT* const> vectors, long* status) {
    reserve(vectors.size());
    for (QueryVectorBaseT* input : vectors) emplace_back(input, status);
  }

  // True without inputs too: there is then nothing that all of them hit.
  bool AnyEnded() const {
    return empty() || std::any_of(begin(), end(), std::mem_fn(&CursorT::Ended));
  }

  // The one that stands first; the earliest entered among equals. Needs an input.
  CursorT& First() {
    CursorT* first = data();
    for (CursorT& cursor : *this) first = cursor.Where() < first->Where() ? &cursor : first;
    return *first;
  }

  size_t CountBefore(PlaceT place) const {
    return std::count_if(begin(), end(), [place](auto& cursor) { return cursor.Where() < place; });
  }

  void Seek(PlaceT place) {
    for (CursorT& cursor : *this) cursor.Seek(place);
  }

  // The inputs' numbers, those with the fewest records first. The rarest input makes the longest
  // leaps, so asking it first spares the others most of their seeks. None may have ended.
  std::vector<size_t> ByRarity() const;

  // Moves on to the first record that at least `needed` of them may hit, and gives its start;
  // kNowhere when fewer are left. Those that do not hit it end up beyond it.
  PlaceT SeekQuorum(size_t needed);

 private:
  std::vector<PlaceT> places_;  // SeekQuorum's scratch
};
