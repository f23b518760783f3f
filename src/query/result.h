#pragma once

#include <array>
#include <memory>

#include "query/cursor.h"
#include "read/uncompressed.h"
#include "storage/deleter.h"

// Which of a partition's records are to be kept.
struct LiveRecordsT {
  const ZarnRecordDeleterT* deleter = nullptr;
  uint32_t recordBase = 0;

  bool All() const { return !deleter || deleter->GetNumberOfRecordsDeleted() == 0; }
  bool Holds(uint32_t record) const {
    return !deleter || !deleter->IsRecordDeleted(uint64_t{recordBase} + record);
  }
};

// Adds the live hits of `in`, from its current one on, to `out`, with recordOffset added to their
// records. Leaves kEndOfVector unless `in` is null or empty.
void CopyLiveHits(UncompressedQueryVectorT& out, QueryVectorBaseT* in, LiveRecordsT live,
                  uint32_t recordOffset, long* status);

// The result of an operator while it is written. Hits gather here and reach the vector in batches,
// without those of deleted records. After a failure, its own or a cursor's, it keeps nothing.
class ResultT {
 public:
  // Clears the status.
  ResultT(LiveRecordsT live, long* status)
      : vector_(MakeResult(status)), live_(live), status_(status) {}

  void Add(const TermInstanceT& hit) {
    batch_[count_] = hit;
    if (++count_ == batch_.size()) Flush();
  }

  // Passes over a hit that does not lie beyond the last one added this way.
  void AddOnce(const TermInstanceT& hit) {
    const PlaceT place = Place(hit);
    if (place <= last_) return;
    last_ = place;
    Add(hit);
  }

  // Moves a cursor up to `end`, adding the hits that it passes.
  void AddUpTo(CursorT& cursor, PlaceT end) {
    for (; cursor.Where() < end; cursor.Next()) Add(cursor.Hit());
  }

  // The same for several, in order of place, through one of the two functions above.
  template <auto kAdd>
  void MergeUpTo(CursorsT& cursors, PlaceT end) {
    for (CursorT* first; (first = &cursors.First())->Where() < end; first->Next()) {
      (this->*kAdd)(first->Hit());
    }
  }

  // Hands the vector over; null after a failure.
  UncompressedQueryVectorT* Finish();

 private:
  static constexpr size_t kBatchSize = 128;

  void Flush();

  std::unique_ptr<UncompressedQueryVectorT> vector_;
  LiveRecordsT live_;
  long* status_;
  PlaceT last_ = 0;
  size_t count_ = 0;
  std::array<TermInstanceT, kBatchSize> batch_;
};

// Takes over a vector, which may be null, and rewinds it; null when that fails.
QueryVectorBaseT* Rewound(QueryVectorBaseT* vector, long* status);

// Ends an operator that can tell at once that nothing matches.
inline QueryVectorBaseT* NoHits(long* status) {
  *status = kOk;
  return nullptr;
}

// A hit that is there for its place, as in a phrase, carries no weight of its own.
constexpr TermInstanceT Unweighted(const TermInstanceT& hit) {
  return {hit.record, hit.position, 1.0f, hit.occurrences};
}
