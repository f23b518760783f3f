// Record-mode and idf-mode postings.
#include "read/decompressor.h"

// Gives the last record read, which a damaged list can take beyond 32 bits.
template <bool kCounted>
uint64_t IndexDecompressorT::ReadRecords(uint32_t count) {
  // Each record is coded as its distance from the one before: after record 7, distances 3 and 1
  // give 10 and 11. The sum is kept in 64 bits so callers can see an overflow that the block's
  // 32-bit records would hide.
  uint64_t record = RecordOf(lastPlace_);
  for (uint32_t i = 0; i < count; ++i) {
    bitReader_.TopUp();
    record += bitReader_.GetDelta();
    block_[i] = {static_cast<uint32_t>(record), 1, 1.0f, kCounted ? bitReader_.GetGamma() : 1};
  }
  return record;
}

long IndexDecompressorT::NextRecordSegment(PlaceT wanted) {
  const bool counted = mode == IdfMode;
  const auto readRecords = [&](uint32_t count) {
    return counted ? ReadRecords<true>(count) : ReadRecords<false>(count);
  };
  while (true) {
    const uint32_t left = itemsTotal_ - itemsDelivered_;
    bitReader_.TopUp();
    const bool full = bitReader_.GetBit();
    // A segment must be full exactly while enough records remain to fill one.
    if (full != (left >= kRecordsPerSegment)) return Damaged();
    if (!full) return AcceptBlock(left, Fits32(readRecords(left)));

    const uint32_t bits = bitReader_.GetDelta();
    const TermInstanceT last{bitReader_.GetDelta(), 1, 1.0f, counted ? bitReader_.GetGamma() : 1};
    // The body's length counts from here, after the header, so this must follow the reading of the
    // last record.
    const uint64_t endBit = bitReader_.BitPosition() + bits;
    // The final segment is decoded even if it ends before the wanted place, as no other follows
    // it.
    if (Place(last) >= wanted || left == kRecordsPerSegment) {
      // The body codes all but the last record, which the header gave. Staying below that 32-bit
      // record also rules out overflow.
      const bool ascends = readRecords(kRecordsPerSegment - 1) < last.record;
      block_[kRecordsPerSegment - 1] = last;
      return AcceptBlock(kRecordsPerSegment, ascends && bitReader_.BitPosition() == endBit);
    }
    bitReader_.SeekToBit(endBit);
    if (!bitReader_.Ok() || Place(last) <= lastPlace_) return Damaged();
    // The next segment's first distance counts from this record, so a skipped segment must still
    // leave it behind.
    lastPlace_ = Place(last);
    itemsDelivered_ += kRecordsPerSegment;
  }
}

long IndexDecompressorT::GetRecordRM(TermInstanceT& hit) {
  const long result = DeliverHitAt(0);
  if (result == kDelivered) hit = block_[blockHitIndex_ - 1];
  return result;
}

long IndexDecompressorT::GetRecordStartingAtRM(TermInstanceT& hit, unsigned long record,
                                               unsigned long) {
  // Records are stored at position 1, so position 0 lets the wanted record itself qualify.
  const long result = DeliverHitAt(ClampedPlace(record, 0));
  // Index 0 means that nothing in the block was delivered, and there is no hit before it to copy.
  if (result != kDecodeFailed && blockHitIndex_ > 0) hit = block_[blockHitIndex_ - 1];
  return result;
}
