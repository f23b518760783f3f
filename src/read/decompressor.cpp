// Opening a list, and what the postings of all modes have in common.
#include "read/decompressor.h"

#include <algorithm>

IndexDecompressorT::IndexDecompressorT() = default;

IndexDecompressorT::~IndexDecompressorT() = default;

BooleanT IndexDecompressorT::DecoderStarted() const { return started_; }

void IndexDecompressorT::BeginList(const WordIndexInfoT& info) {
  mode = static_cast<uint16_t>(info.indexMode);
  started_ = true;
  damaged_ = false;
  itemsTotal_ = info.entryCount;
  itemsDelivered_ = 0;
  highestRecord_ = info.highestRecord;
  lastPlace_ = 0;
  blockSize_ = blockHitIndex_ = 0;
  weightList_ = {};
  countList_ = {};
  olderWordList_ = {};
}

long IndexDecompressorT::StartDecompression(FileClassT* file, const WordIndexInfoT& info) {
  BeginList(info);
  file_.reset();
  if (info.inlineData) {
    if (info.inlineLength > sizeof copyArea_) return Damaged();
    std::copy_n(info.inlineData, info.inlineLength, copyArea_);
    bitReader_.Start(copyArea_, info.inlineLength);
    return 1;
  }
  if (!readBuffer_) readBuffer_ = std::make_unique_for_overwrite<unsigned char[]>(kReadBufferSize);
  // The bit reader fills that buffer, so the view needs none.
  if (!file || !file_.emplace(file, 0).Seek(info.fileOffset)) return Damaged();
  bitReader_.Start(readBuffer_.get(), kReadBufferSize, &*file_, info.fileEnd);
  return 1;
}

long IndexDecompressorT::StartNextDiskIndex(const WordIndexInfoT& info) {
  BeginList(info);
  if (!file_ || !BIO_SeekToByte(&bitReader_, info.fileOffset)) return Damaged();
  return 1;
}

long IndexDecompressorT::Damaged() {
  damaged_ = true;
  return kDecodeFailed;
}

long IndexDecompressorT::NextBlock(PlaceT wanted) {
  if (damaged_) return kDecodeFailed;
  if (itemsDelivered_ >= itemsTotal_) return kListEnded;
  if (mode == WordMode) return NextWordBlock(wanted);
  return mode == RecordMode || mode == IdfMode ? NextRecordSegment(wanted) : Damaged();
}

// The hits of a block ascend by the nature of their codes, so its two ends vouch for all of them.
long IndexDecompressorT::AcceptBlock(uint32_t size, bool sound) {
  const TermInstanceT& last = block_[size - 1];
  if (!sound || !bitReader_.Ok() || Place(block_[0]) <= lastPlace_ ||
      last.record > highestRecord_) {
    return Damaged();
  }
  lastPlace_ = Place(last);
  itemsDelivered_ += size;
  blockSize_ = size;
  return kDelivered;
}

// Leaves blockHitIndex_ behind the hit that it found.
long IndexDecompressorT::DeliverHitAt(PlaceT wanted) {
  while (true) {
    while (blockHitIndex_ < blockSize_) {
      if (Place(block_[blockHitIndex_++]) >= wanted) return kDelivered;
    }
    if (const long result = NextBlock(wanted); result != kDelivered) return result;
    blockHitIndex_ = 0;
  }
}
