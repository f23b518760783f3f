#pragma once

#include <memory>
#include <span>

#include "read/hit.h"
#include "read/listinfo.h"

constexpr uint32_t kQueryVectorMagic = 0xBB40E64D;
constexpr uint32_t kCompressedVectorKind = 102;
constexpr uint32_t kUncompressedVectorKind = 103;

// Hits in ascending order of record, then position; only a ranked result is ordered by score.
// A vector stands on one hit, `current`, unless it is empty: test numRecords first.
class ZARN_API QueryVectorBaseT {
 public:
  explicit QueryVectorBaseT(long* status);
  QueryVectorBaseT(const QueryVectorBaseT&) = delete;
  QueryVectorBaseT& operator=(const QueryVectorBaseT&) = delete;

  // Moves to the next hit. At the end the status is kEndOfVector and the vector stays put.
  virtual void NextHit(long* status);
  // Moves forward to the first hit at or after a place that lies beyond the current hit. Without
  // one the status is kEndOfVector, and `current` is some hit before that place.
  virtual void NextHit(unsigned long record, unsigned long position, long* status);
  // Goes back to the first hit, if the vector can.
  virtual void Rewind(long* status);
  // How many hits lie before the current one, whether they were read or passed over.
  virtual uint32_t HitIndex() const;
  virtual ~QueryVectorBaseT();

  // Both compare the current hits, and both hold for equal ones. When the two vectors stand in
  // the same record, `<` also adds the other's matchCount to this one's.
  int operator<(const QueryVectorBaseT& other);
  int operator>(const QueryVectorBaseT& other) const;

  // Adds a vector to the chain that starts here, and takes over its listRecordCount.
  void LogicalAppend(QueryVectorBaseT* vector);

  // The current hit and those after it that are already in memory. A reader that moves `current`
  // among these itself needs a virtual call only once for each such run.
  std::span<TermInstanceT> HitsAtHand() const { return {current, handEnd}; }
  // Hands `take` such runs up to the last hit, for as long as the status is kOk.
  template <class Take>
  void TakeRest(long* status, Take take) {
    while (*status == kOk) {
      take(HitsAtHand());
      current = handEnd - 1;
      if (*status == kOk) NextHit(status);
    }
  }
  // Moves to the first hit at hand from `place` on. Without one it stops on the last, giving false.
  bool SeekAtHand(PlaceT place) {
    if (Place(handEnd[-1]) < place) {
      current = handEnd - 1;
      return false;
    }
    TermInstanceT* hit = current;
    while (Place(*hit) < place) ++hit;
    current = hit;
    return true;
  }

  uint32_t phraseOffset = 0;     // which input of a phrase or window this is
  uint32_t listRecordCount = 0;  // records that hold the term
  uint32_t vectorMagic = kQueryVectorMagic;
  uint32_t numRecords = 0;
  uint32_t numHits = 0;
  uint32_t numStoredHits = 0;  // unlike numHits, counts a hit that repeats the one before it
  uint32_t lastAddedRecord = 0;
  uint32_t lastAddedPosition = 0;
  TermInstanceT currentHit{0, 0, 1.0f, 1};  // where `current` points until there is a hit
  TermInstanceT* current = &currentHit;
  TermInstanceT* handEnd = &currentHit + 1;
  WordIndexInfoT listInfo;
  uint32_t matchCount = 1;  // vectors known to stand in this one's record
  int32_t termSign = 0;     // in a ranked query: 1 required, -1 excluded
  uint32_t kind = 0;
  QueryVectorBaseT* appendNext = nullptr;
  QueryVectorBaseT* appendTail = nullptr;
};

using OwnedVectorT = std::unique_ptr<QueryVectorBaseT>;
