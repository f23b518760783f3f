// The older word-mode lists: each hit coded against the one before, in segments that lead with
// their last hit. Only hosts read them.
#include "read/decompressor.h"

namespace {

// The place some records and positions after another; nowhere when that does not exist. Positions
// start again in each record.
PlaceT Advance(PlaceT from, uint32_t records, uint32_t positions) {
  const uint64_t record = uint64_t{RecordOf(from)} + records;
  const uint64_t position = uint64_t{records == 0 ? PositionOf(from) : 0} + positions;
  return Fits32(record | position) ? Place(record, position) : kNowhere;
}

}  // namespace

// Reads a segment's header, and gives its first hit.
PlaceT IndexDecompressorT::ReadOlderSegmentStart() {
  olderWordList_ = {.groupHitsLeft = kHitsPerSegment};
  if (const bool full = bitReader_.GetBit(); full) {
    bitReader_.GetDelta();  // the length of the body
    const bool sameRecord = bitReader_.GetBit();
    const uint32_t records = sameRecord ? 0 : bitReader_.GetDelta();
    olderWordList_.segmentEnd = Advance(lastPlace_, records, bitReader_.GetDelta());
  }
  uint32_t records = 0;
  if (const bool grouped = bitReader_.GetBit(); grouped) {
    records = bitReader_.GetDelta() - 1;
    olderWordList_.groupHitsLeft = bitReader_.GetGamma();
  }
  --olderWordList_.groupHitsLeft;
  return Advance(lastPlace_, records, bitReader_.GetDelta());
}

PlaceT IndexDecompressorT::ReadOlderHit() {
  const uint32_t index = itemsDelivered_ % kHitsPerSegment;
  if (index == kHitsPerSegment - 1) return olderWordList_.segmentEnd;
  bitReader_.TopUp();
  if (index == 0) return ReadOlderSegmentStart();
  uint32_t records = 0;
  if (olderWordList_.groupHitsLeft == 0) {
    records = bitReader_.GetDelta();
    olderWordList_.groupHitsLeft = bitReader_.GetGamma();
  }
  --olderWordList_.groupHitsLeft;
  return Advance(lastPlace_, records, bitReader_.GetDelta());
}

long IndexDecompressorT::GetNextHitStartingAtWM(TermInstanceT& hit, unsigned long record,
                                                unsigned long position) {
  if (damaged_) return kDecodeFailed;
  for (const PlaceT wanted = ClampedPlace(record, position); lastPlace_ < wanted;) {
    if (itemsDelivered_ >= itemsTotal_) return kListEnded;
    const PlaceT place = ReadOlderHit();
    if (!bitReader_.Ok() || place == kNowhere || place <= lastPlace_ ||
        RecordOf(place) > highestRecord_) {
      return Damaged();
    }
    lastPlace_ = place;
    ++itemsDelivered_;
  }
  hit = {RecordOf(lastPlace_), PositionOf(lastPlace_), 1.0f, 1};
  return kDelivered;
}

long IndexDecompressorT::GetRecordStartingAtWM(TermInstanceT&, unsigned long, unsigned long) {
  return kDelivered;
}
