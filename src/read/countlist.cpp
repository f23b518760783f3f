// Lists of per-record counts and weights, in blocks that each lead with their length. Only hosts
// read them.
#include <bit>
#include <cmath>

#include "read/decompressor.h"

namespace {

constexpr uint32_t kFloatBits = 32;
constexpr uint32_t kMaxCodeBits = 32;

}  // namespace

bool IndexDecompressorT::ReadCountListHeader(bool withScale) {
  // This number is read only to get past it; the fields after it depend on the order of these
  // calls.
  bitReader_.GetGamma();
  countList_.blockEntries = bitReader_.GetGamma();
  countList_.codeBits = bitReader_.GetGamma();
  if (withScale) {
    for (float* value : {&weightMinimum_, &weightMaximum_, &weightBase_}) {
      *value = std::bit_cast<float>(bitReader_.Get(kFloatBits));
    }
  }
  return bitReader_.Ok() && countList_.codeBits <= kMaxCodeBits;
}

// Entry n belongs to record n, so the count of entries passed also tells which record was reached.
long IndexDecompressorT::DeliverTermCount(uint32_t record, bool withScale, unsigned long& count,
                                          float& weight) {
  CountListT& list = countList_;
  if (damaged_) return kDecodeFailed;
  if (itemsDelivered_ >= itemsTotal_ || record > itemsTotal_) return kListEnded;
  if (list.blockEntries == 0 && !ReadCountListHeader(withScale)) return Damaged();

  while (itemsDelivered_ < record) {
    bitReader_.TopUp();
    if (list.entriesLeft == 0) {
      const uint32_t blockBits = bitReader_.GetDelta();
      // The length counts from the bit after itself, so the position must be taken once GetDelta
      // has read it.
      list.blockEndBit = bitReader_.BitPosition() + blockBits;
      // With blocks of 50 and record 120 wanted from the start, two blocks are skipped whole,
      // which brings the count to 100, and 20 entries of the third are decoded.
      list.entriesLeft = list.blockEntries;
    } else if (record - itemsDelivered_ > list.entriesLeft) {
      // An end that lies behind the reader would send it backwards, so it counts as damage.
      if (list.blockEndBit < bitReader_.BitPosition()) return Damaged();
      bitReader_.SeekToBit(list.blockEndBit);
      itemsDelivered_ += list.entriesLeft;
      list.entriesLeft = 0;
    } else {
      // Gamma codes vary in length, so within a block the entries before the wanted one have to be
      // decoded too.
      list.count = bitReader_.GetGamma();
      list.code = bitReader_.Get(list.codeBits);
      ++itemsDelivered_;
      --list.entriesLeft;
    }
    // Checked on every round, so that a list cut short ends the loop before its values are used.
    if (!bitReader_.Ok()) return Damaged();
  }
  // A code stands for the middle of its step on the scale.
  const double steps = static_cast<float>(list.code) + 0.5f;
  // With a minimum of 1 and a base of 4, code 1 gives 4 to the power 1.5, which is 8.
  weight = weightMinimum_ * static_cast<float>(std::pow(double{weightBase_}, steps));
  count = list.count;
  return kDelivered;
}

long IndexDecompressorT::GetTermCount(unsigned long& count, float& weight) {
  return DeliverTermCount(itemsDelivered_ + 1, /*withScale=*/false, count, weight);
}

long IndexDecompressorT::GetTermCountAt(unsigned long& count, const unsigned long& record,
                                        float& weight) {
  return DeliverTermCount(Clamp32(record), /*withScale=*/true, count, weight);
}
