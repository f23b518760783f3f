// The list writer: each key's postings into segments, and the key into the dictionary.
#include <algorithm>
#include <cstring>

#include "write/compressor.h"

namespace {

constexpr unsigned long kPostingsBufferSize = 65536;

}  // namespace

bool IndexCompressorT::BeginDictionary(long* status) {
  header.wordCount = 0;
  wordSegment_.resize(kHitsPerSegment + 1);
  if (!postingsFile.Create(kPostingsBufferSize)) return Failure(status, kOpenFailed);
  if (!dictionaryWriter.StartSession() || !dictionaryWriter.StartInsertions(kBTreePageSize)) {
    return Failure(status, kGeneralFailure);
  }
  return true;
}

void IndexCompressorT::BeginList() {
  list_ = {};
  // Slot 0 holds no record of the list, only what the segment coder starts from. Records fill the
  // slots from 1 on.
  recordSegment_[0] = {};
  postingsWriter.Start(inlineBuffer, sizeof inlineBuffer, postingsFile.Get());
  currentWordInfo.postingsOffset = postingsFile->GetPosition();
}

void IndexCompressorT::AddRecord(uint32_t record, uint32_t count) {
  // Records have to ascend, so one below the last is left out and its count remembered for
  // EndList. Records 5, 9, 7, 9 with counts 2, 1, 3, 4 leave two entries, 5 with 2 and 9 with 5,
  // and 3 dropped. The flag tells only about the latest call.
  list_.endsDropped = record <= list_.last;
  if (record < list_.last) {
    list_.dropped += count;
  } else if (record == list_.last) {
    // A run ended inside the record. A full segment waits for the next record for this reason.
    uint32_t& sum = recordSegment_[list_.waiting].count;
    // Added in 64 bits, so that the sum cannot wrap before it is limited.
    sum = Clamp32(uint64_t{sum} + count);
  } else {
    if (list_.waiting == kRecordsPerSegment) CodeSegment();
    recordSegment_[++list_.waiting] = {record, count};
    list_.last = record;
    ++list_.records;
  }
}

void IndexCompressorT::CodeSegment() {
  if (header.indexType == WordMode) {
    CompressWordIndexSegment(wordSegment_.data(), list_.waiting, 0);
  } else if (header.indexType == IdfMode) {
    CompressIdfSegment(&postingsWriter, recordSegment_.data(), list_.waiting);
  } else {
    std::array<RecordOutT, kRecordsPerSegment + 1> records;
    for (size_t i = 0; i <= list_.waiting; ++i) records[i] = recordSegment_[i].record;
    CompressRecordSegment(&postingsWriter, records.data(), list_.waiting);
    // The array is local, so what the coder leaves in slot 0 must be carried back for the next
    // segment to start from.
    recordSegment_[0].record = records[0];
  }
  list_.coded += list_.waiting;
  list_.waiting = 0;
}

bool IndexCompressorT::EndList(const unsigned char* key, uint64_t occurrences) {
  // A key without records gets no dictionary entry and does not count as a word, yet this is no
  // failure.
  if (list_.records == 0) return true;
  // Asked before CodeSegment, which sets the waiting count to 0.
  const bool endsFull = list_.waiting == kRecordsPerSegment;
  CodeSegment();
  // The format has an empty segment here, which no reader reaches.
  if (header.indexType == RecordMode && endsFull && list_.endsDropped) CodeSegment();
  postingsWriter.EndUnit();
  if (!postingsWriter.Ok()) return false;

  // The min keeps the unsigned difference from wrapping below zero.
  const uint64_t kept = occurrences - std::min(occurrences, list_.dropped);
  currentWordInfo.recordCount = Clamp32(list_.records);
  // Outside WordMode a key never reports fewer hits than records.
  currentWordInfo.hitCount =
      Clamp32(header.indexType == WordMode ? list_.coded : std::max(kept, list_.records));
  currentWordInfo.indexMode = header.indexType;
  currentWordInfo.onDisk = postingsWriter.UnitSpilled();
  size_t length = CompressWordInfo();
  // Postings that did not spill travel in the dictionary entry, right behind the word info.
  // Spilled ones are found through postingsOffset, which BeginList noted.
  if (!currentWordInfo.onDisk) {
    std::memcpy(wordInfoBuffer + length, inlineBuffer, postingsWriter.UnitLength());
    length += postingsWriter.UnitLength();
  }
  ++header.wordCount;
  return dictionaryWriter.Insert(key, wordInfoBuffer, length);
}

unsigned long IndexCompressorT::CompressWordInfo() {
  return currentWordInfo.Write(wordInfoBuffer, sizeof wordInfoBuffer);
}

bool IndexCompressorT::EndDictionary() {
  return postingsFile->PutCh(0) && dictionaryWriter.EndInsertions() &&
         dictionaryWriter.EndSession();
}
