// The document-weight index: each record's word count, and its weight on a logarithmic scale.
#include <cmath>

#include "read/decompressor.h"

void IndexDecompressorT::SetDocumentWeightInfo(const float& maximum, const float& minimum,
                                               const float& base) {
  weightMaximum_ = maximum;
  weightMinimum_ = minimum;
  weightBase_ = base;
}

bool IndexDecompressorT::ReadDocWeightHeader() {
  // The fields must be read in exactly this order. A failed read sticks in the stream, so one test
  // at the end covers them all.
  weightList_.blockBits = bitReader_.GetDelta();
  const uint32_t blockRecords = bitReader_.GetDelta();
  const uint32_t codeBits = bitReader_.GetDelta();
  itemsTotal_ = bitReader_.GetDelta();
  weightList_.firstBlockBit = bitReader_.BitPosition();
  // Scores rest on this single-precision quotient, which the stored base does not quite share.
  const double range = weightMaximum_ / weightMinimum_;
  // The base is the root that spreads the whole range over kWeightCodes equal ratios, so each code
  // multiplies the weight by the same factor.
  weightBase_ = static_cast<float>(std::pow(range, 1.0 / kWeightCodes));
  return bitReader_.Ok() && blockRecords == kWeightsPerBlock && codeBits == kWeightCodeBits;
}

long IndexDecompressorT::NextDocWeightCode(uint32_t& code, uint32_t& wordCount, uint32_t record) {
  code = wordCount = 0;
  if (damaged_) return kDecodeFailed;
  if (itemsDelivered_ >= itemsTotal_) return kListEnded;
  // A block length of 0 marks the header as unread, so it is read on the first call that needs it.
  if (weightList_.blockBits == 0 && !ReadDocWeightHeader()) return Damaged();
  if (record == 0) record = itemsDelivered_ + 1;
  if (record > itemsTotal_) return kListEnded;

  uint32_t passed = itemsDelivered_;
  // Seeks only when the wanted block starts at or after the records already passed. If blocks held
  // 100 records, going from 30 to record 250 would seek to block 2 and decode 50 records; record
  // 31 would simply be read on. The product is taken in 64 bits so that it cannot wrap.
  if (const uint32_t block = (record - 1) / kWeightsPerBlock; block * kWeightsPerBlock >= passed) {
    bitReader_.SeekToBit(weightList_.firstBlockBit + uint64_t{block} * weightList_.blockBits);
    passed = block * kWeightsPerBlock;
  }
  // Word counts vary in length, so every record up to the wanted one has to be decoded.
  for (; passed < record; ++passed) {
    bitReader_.TopUp();
    wordCount = bitReader_.GetDelta();
    code = bitReader_.Get(kWeightCodeBits);
  }
  itemsDelivered_ = passed;
  return bitReader_.Ok() ? kDelivered : Damaged();
}

float IndexDecompressorT::DocWeightOfCode(uint32_t code) const {
  // Code 0 gives the minimum weight. The power is computed in double and rounded to float only
  // once.
  return static_cast<float>(weightMinimum_ * std::pow(double{weightBase_}, code));
}

long IndexDecompressorT::NextDocWeight(float* weight, unsigned long* wordCount,
                                       unsigned long record) {
  uint32_t code;
  uint32_t words;
  const long result = NextDocWeightCode(code, words, Clamp32(record));
  *weight = result == kDelivered ? DocWeightOfCode(code) : 0;
  *wordCount = result == kDelivered ? words : 0;
  return result;
}
