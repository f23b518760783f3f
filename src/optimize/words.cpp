// Merging the dictionaries: each key once, with the lists of all partitions that hold it.
#include <algorithm>

#include "optimize/optimize.h"

void IndexOptimizerT::OptimizeWordIndex(long* status) {
  if (!BeginDictionary(status) || !FillHeap(status)) return;
  while (!readerHeap_.empty()) {
    if (!MergeWord(status)) return;
  }
  if (!EndDictionary()) Fail(status, kGeneralFailure);
}

bool IndexOptimizerT::FillHeap(long* status) {
  for (const InputT& input : inputs_) {
    PartitionReaderT& reader = *input.reader;
    if (!reader.header.hasWords || !reader.HasKeys()) continue;
    KeyT key;
    unsigned long length;
    if (!reader.FindNthKey(key.Bytes(), length, 1)) return Failure(status, kReadFailed);
    Insert(&reader);
  }
  return true;
}

// The readers of one key leave the heap in the order of their partitions, so its postings ascend.
bool IndexOptimizerT::MergeWord(long* status) {
  CopyKey(currentWord_.Bytes(), readerHeap_.front()->currentKey);
  occurrences_ = 0;
  BeginList();
  do {
    PartitionReaderT* const reader = DeleteMin();
    ProcessWord(reader, status);
    if (*status < 0) return false;
    // The step itself fails at a key that is out of order.
    if (reader->NextKeyOfAnyType(status)) Insert(reader);
    if (*status < 0) return Failure(status, kReadFailed);
  } while (!readerHeap_.empty() && KeyText(readerHeap_.front()->currentKey) == currentWord_.Text());
  if (!EndWord()) return Failure(status, kGeneralFailure);
  return true;
}

// Gives the decoder, standing before the reader's list; null on failure.
IndexDecompressorT* IndexOptimizerT::StartWord(PartitionReaderT* reader) {
  IndexDecompressorT* decoder = &inlineDecoder_;
  if (reader->IsOnDisk()) {
    auto& diskDecoder = inputs_[reader->partitionNumber].diskDecoder;
    if (diskDecoder) {
      return diskDecoder->StartNextDiskIndex(reader->wordInfo) ? diskDecoder.get() : nullptr;
    }
    diskDecoder = std::make_unique<IndexDecompressorT>();
    decoder = diskDecoder.get();
  }
  return decoder->StartDecompression(reader->partitionFile, reader->wordInfo) ? decoder : nullptr;
}

void IndexOptimizerT::ProcessWord(PartitionReaderT* reader, long* status) {
  IndexDecompressorT* const decoder = StartWord(reader);
  if (!decoder) return Fail(status, kReadFailed);
  const uint32_t base = reader->recordBase;
  const bool hasPositions = header.indexType == WordMode;
  bool anyKept = false;
  uint64_t dropped = 0;
  long result;
  while ((result = decoder->NextBlock()) == kDelivered) {
    for (const TermInstanceT& hit : decoder->Block()) {
      const uint32_t record = renumbering_.NewNumber(base + hit.record);
      if (record == 0) {
        dropped += hit.occurrences;
        continue;
      }
      hasPositions ? AddHit(record, hit.position) : AddRecord(record, hit.occurrences);
      anyKept = true;
    }
  }
  if (result != kListEnded) return Fail(status, kReadFailed);
  if (!postingsWriter.Ok()) return Fail(status, kGeneralFailure);
  // Record mode does not know how often a dropped record held the word, and takes it for once.
  const uint64_t hits = reader->wordInfo.hitCount;
  if (anyKept) occurrences_ += hits - std::min(hits, dropped);
}

bool IndexOptimizerT::EndWord() { return EndList(currentWord_.Bytes(), occurrences_); }

bool IndexOptimizerT::DecodeWordInformation(PartitionReaderT* reader) {
  if (!reader->DecodeWordInformation()) return false;
  partitionWordInfo = reader->wordInfo;
  partitionWordInfo.entryCount = partitionWordInfo.recordCount;
  return true;
}
