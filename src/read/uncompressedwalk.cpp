// Walking a vector that holds its hits.
#include <algorithm>

#include "read/uncompressed.h"

uint32_t UncompressedQueryVectorT::BlockIndex() const {
  // While filling, the vector stands behind its last hit, whatever `current` says. When it is
  // empty, `current` points outside the block, so the subtraction would be meaningless.
  return filling_ || numStoredHits == 0 ? HitsInBlock() : current - block_.get();
}

uint32_t UncompressedQueryVectorT::HitIndex() const { return blockBase_ + BlockIndex(); }

void UncompressedQueryVectorT::StandOn(uint32_t blockIndex) {
  filling_ = false;
  // An empty vector keeps pointing at currentHit, since no slot has been filled.
  if (numStoredHits == 0) return;
  current = &block_[blockIndex];
  handEnd = block_.get() + HitsInBlock();
}

void UncompressedQueryVectorT::Rewind(long* status) {
  *status = kOk;
  if (LoadBlock(0, status)) StandOn(0);
}

void UncompressedQueryVectorT::NextHit(long* status) {
  *status = kOk;
  matchCount = 1;
  // Most steps end here. The failure test must come before the end test, so that a broken vector
  // does not report an ordinary end.
  if (current + 1 < handEnd) {
    ++current;
  } else if (failure_ < 0) {
    *status = failure_;
  } else if (UncompressedQueryVectorT::HitIndex() + 1 >= numStoredHits) {
    *status = kEndOfVector;
  } else if (LoadBlock(blockBase_ + blockCapacity_, status)) {
    StandOn(0);
  }
}

void UncompressedQueryVectorT::NextHit(unsigned long record, unsigned long position, long* status) {
  const PlaceT wanted = ClampedPlace(record, position);
  // The plain step comes first, which guarantees a move. A failed SeekAtHand stops on the run's
  // last hit, so the next step loads the following block.
  do {
    UncompressedQueryVectorT::NextHit(status);
  } while (*status == kOk && !SeekAtHand(wanted));
}

void UncompressedQueryVectorT::NextRecord(long* status) {
  const uint32_t record = current->record;
  do {
    UncompressedQueryVectorT::NextHit(status);
  } while (*status == kOk && current->record == record);
}

void UncompressedQueryVectorT::PreviousHit(HitRecT* hit, long* status) {
  if (failure_ < 0) return Fail(status, failure_);
  // While filling, the index is the number of hits in the block, so the first step back lands on
  // the last hit.
  if (const uint32_t index = BlockIndex(); index > 0) {
    StandOn(index - 1);
  } else if (blockBase_ == 0) {
    *status = kEndOfVector;
  } else {
    if (!LoadBlock(blockBase_ - blockCapacity_, status)) return;
    // Every block before the last is full. With 6400 slots, going back from hit 6400 loads the
    // block at 0 and stands on slot 6399.
    StandOn(blockCapacity_ - 1);
  }
  *hit = {current->record, current->position};
}

void UncompressedQueryVectorT::PreviousRecord(long* status) {
  const uint32_t record = current->record;
  // PreviousHit leaves the status alone on success, so the loop needs its own, starting at kOk.
  // The caller's changes only if the walk stopped early.
  long step = kOk;
  HitRecT hit{};
  do {
    UncompressedQueryVectorT::PreviousHit(&hit, &step);
  } while (step == kOk && hit.record == record);
  if (step != kOk) *status = step;
}

void UncompressedQueryVectorT::Current(HitRecT* hit, long* status) const {
  if (numStoredHits == 0) return Fail(status, kNoCurrentHit);
  *status = kOk;
  *hit = {current->record, current->position};
}
