// Word-mode postings.
#include "read/decompressor.h"

long IndexDecompressorT::ReadSegmentHeaders() {
  // The block begins a span of every level whose length divides the hits before it.
  uint32_t levels = 1;
  while (levels < kSkipLevels && itemsDelivered_ % HitsPerSpan(levels) == 0) ++levels;

  // The longest span comes first in the stream. Levels not read here keep their earlier entries,
  // whose spans still include this block.
  for (uint32_t level = levels; level-- > 0;) {
    SegmentHeaderT& header = skipEntries_[level];
    bitReader_.TopUp();
    // Records are stored plus one, so 8 means record 7 and 1 means that the level has no target. A
    // failed read also gives 1, and the final test catches it.
    const uint32_t record = bitReader_.GetDelta() - 1;
    if (record == 0) {
      header.target = kNowhere;
      continue;
    }
    header.target = Place(record, bitReader_.GetDelta());
    header.endBit = bitReader_.GetDelta();
    header.endIndex = uint64_t{itemsDelivered_} + HitsPerSpan(level);
  }
  // Skip lengths count from the end of the block's last header.
  const uint64_t bodyBit = bitReader_.BitPosition();
  for (uint32_t level = 0; level < levels; ++level) skipEntries_[level].endBit += bodyBit;
  return bitReader_.Ok() && skipEntries_[0].target != kNowhere ? 1 : Damaged();
}

// Hits are grouped by record: a record gap, the group's size, then position gaps. The codes 5, 2,
// 3, 4 give (5,3) and (5,7); then 2, 1, 1 give (7,1). When the first bit is set, one record fills
// the whole body and the size is left out.
bool IndexDecompressorT::ReadWordBody(uint32_t count) {
  TermInstanceT* hit = block_.data();
  TermInstanceT* const end = hit + count;
  uint64_t record = 0;
  uint64_t widest = 0;  // every group's last position, or-ed together
  bitReader_.TopUp();
  const bool oneRecord = bitReader_.GetBit();
  while (hit < end) {
    record += bitReader_.GetDelta();
    const uint32_t groupSize = oneRecord ? count : bitReader_.GetGamma();
    // Keeps a damaged size from writing past the block. A size is at least 1, so the do loop below
    // may store a hit before testing.
    if (groupSize > end - hit) return false;
    uint64_t position = 0;
    const TermInstanceT* const groupEnd = hit + groupSize;
    do {
      position += bitReader_.GetDelta();
      bitReader_.TopUp();
      *hit = {static_cast<uint32_t>(record), static_cast<uint32_t>(position), 1.0f, 1};
    } while (++hit < groupEnd);
    widest |= position;
  }
  // The sums are kept in 64 bits, so a value too large for its 32-bit field shows up here, in one
  // test for the whole body.
  return Fits32(record | widest);
}

long IndexDecompressorT::NextWordBlock(PlaceT wanted) {
  while (itemsTotal_ - itemsDelivered_ >= kHitsPerBlock) {
    if (!ReadSegmentHeaders()) return kDecodeFailed;
    if (const SegmentHeaderT& own = skipEntries_[0]; own.target >= wanted) {
      // The header already holds the block's last hit, so the body has one fewer. The body must
      // stay below that hit and end on exactly the bit the header names.
      const bool sound = ReadWordBody(kHitsPerBlock - 1) &&
                         Place(block_[kHitsPerBlock - 2]) < own.target &&
                         bitReader_.BitPosition() == own.endBit;
      block_.back() = {RecordOf(own.target), PositionOf(own.target), 1.0f, 1};
      return AcceptBlock(kHitsPerBlock, sound);
    }
    // Every level's span holds this block, so the longest that ends too early can be passed.
    uint32_t level = 0;
    while (level + 1 < kSkipLevels && skipEntries_[level + 1].target < wanted) ++level;
    const SegmentHeaderT& span = skipEntries_[level];
    // A jump must lead to a later place and stay within the list, or damaged headers could send
    // the reader astray.
    if (span.target <= lastPlace_ || span.endIndex > itemsTotal_) return Damaged();
    bitReader_.SeekToBit(span.endBit);
    if (!bitReader_.Ok()) return Damaged();
    lastPlace_ = span.target;
    itemsDelivered_ = span.endIndex;
  }
  const uint32_t tail = itemsTotal_ - itemsDelivered_;
  // The last, partial block has no headers, so all its hits are in the body.
  return tail == 0 ? kListEnded : AcceptBlock(tail, ReadWordBody(tail));
}

long IndexDecompressorT::NextWordHit(TermInstanceT* hit, unsigned long record,
                                     unsigned long position) {
  if (damaged_) return kDecodeFailed;
  if (itemsDelivered_ >= itemsTotal_ && blockHitIndex_ >= blockSize_) return kListEnded;
  // A search may be answered by the hit that was delivered last.
  if (record != 0 && blockHitIndex_ > 0) --blockHitIndex_;
  const long result = DeliverHitAt(record == 0 ? 0 : ClampedPlace(record, position));
  if (result == kDelivered) {
    // DeliverHitAt leaves the index one past the hit it delivered, which the step back above also
    // relies on. Only the record and position of the caller's hit are set.
    hit->record = block_[blockHitIndex_ - 1].record;
    hit->position = block_[blockHitIndex_ - 1].position;
  }
  return result;
}
