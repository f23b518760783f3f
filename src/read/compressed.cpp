/*
 * Walks a key's postings through a pointer into the decoder's current block, and fetches another
 * block when that one is used up. HookVectorToIndex has to come first, because it opens the list
 * that TakeBlock draws on.
 */
#include "read/compressed.h"

CompressedQueryVectorT::CompressedQueryVectorT(long* status) : QueryVectorBaseT(status) {
  kind = kCompressedVectorKind;
}

CompressedQueryVectorT::~CompressedQueryVectorT() = default;

void CompressedQueryVectorT::HookVectorToIndex(FileClassT* file, const WordIndexInfoT& info,
                                               long* status) {
  listInfo = info;
  numHits = info.hitCount;
  numRecords = listRecordCount = info.recordCount;
  current = &currentHit;
  // The hand holds just the placeholder hit, so the first NextHit finds nothing after it and takes
  // a block.
  handEnd = current + 1;
  *status = StartDecompression(file, info) ? kOk : kGeneralFailure;
}

bool CompressedQueryVectorT::TakeBlock(PlaceT wanted, long* status) {
  const long result = numRecords == 0 ? kListEnded : NextBlock(wanted);
  if (result != kDelivered) {
    return Failure(status, result == kListEnded ? kEndOfVector : kReadFailed);
  }
  current = Block().data();
  handEnd = current + Block().size();
  return true;
}

void CompressedQueryVectorT::NextHit(long* status) {
  *status = kOk;
  matchCount = 1;
  if (current + 1 < handEnd) {
    ++current;
  } else {
    TakeBlock(0, status);
  }
}

void CompressedQueryVectorT::NextHit(unsigned long record, unsigned long position, long* status) {
  const PlaceT wanted = ClampedPlace(record, mode == WordMode ? position : 0);
  const bool reached = Place(*current) >= wanted;
  // The qualified call keeps to this class's own stepping, even if a derived class overrides
  // NextHit.
  if (record == 0 || (reached && mode != WordMode)) return CompressedQueryVectorT::NextHit(status);
  *status = kOk;
  matchCount = 1;
  // The list's last block may fall short of the place, so each block is searched, and the next
  // TakeBlock then reports the end.
  while (!SeekAtHand(wanted) && TakeBlock(wanted, status)) {
  }
}

void CompressedQueryVectorT::Rewind(long* status) { *status = kOk; }

uint32_t CompressedQueryVectorT::HitIndex() const {
  // With 32 items delivered and 14 still at hand, the index is 18.
  return current == &currentHit ? 0 : ItemsDelivered() - HitsAtHand().size();
}
