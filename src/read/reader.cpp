// A partition's header, and the way from a dictionary entry to its list.
#include "read/reader.h"

#include "read/compressed.h"
#include "storage/wordinfo.h"

namespace {

constexpr unsigned long kDictionaryCachePages = 64;

}  // namespace

// Clamp32 brings the host's unsigned long, which may be 64 bits wide, down to the 32 bits that the
// number is kept in.
PartitionReaderT::PartitionReaderT(unsigned long number)
    : partitionNumber(Clamp32(number)), dictionary_(kDictionaryCachePages) {}

PartitionReaderT::~PartitionReaderT() = default;

void PartitionReaderT::ReadHeader(FileClassT* file, long* status) {
  *status = kOk;
  partitionFile = file;
  partitionBase = file->GetPosition();
  // The key and the loaded mark belong to whatever partition was open before. They are dropped
  // ahead of the first check, so a header that fails leaves the reader standing on no key.
  currentKey = nullptr;
  dictionaryLoaded_ = false;
  if (!header.Read(*file, dictionary_)) return Fail(status, kReadFailed);
  // Summed in 64 bits, because the base and the partition's length can together pass 32 bits, and
  // a wrapped sum would slip under the file's length.
  const uint64_t end = uint64_t{partitionBase} + header.partitionEnd;
  if (!header.IsSound() || end > file->GetLength() || !dictionary_.FitsBefore(end)) {
    return Fail(status, kNotAnIndex);
  }
  DescribeItemSections();
}

long PartitionReaderT::DecodeWordInformation() {
  if (!currentKey) return 0;
  // The entry's data is a length byte and then that many bytes of value.
  const unsigned char* const value = dictionaryCursor_.Data() + 1;
  const size_t valueLength = dictionaryCursor_.Data()[0];
  WordInfoEntry entry;
  const std::optional<size_t> codedLength = entry.Read(value, valueLength);
  const uint32_t entryCount = entry.indexMode == WordMode ? entry.hitCount : entry.recordCount;
  // The count comparison can fail only in word mode, where the entries are hits: 3 hits in 5
  // records is impossible. In the other modes both sides are the record count. wordInfo is
  // untouched when the entry is refused.
  if (!codedLength || entry.indexMode != header.indexType || entryCount < entry.recordCount ||
      entry.recordCount > header.partitionRecords ||
      (entry.onDisk && entry.postingsOffset >= header.postingsLength)) {
    return 0;
  }
  // Assigning the whole struct puts the fields not named here back to their defaults, so nothing
  // of the last key's list, such as its inline bytes, survives.
  wordInfo = {.hitCount = entry.hitCount,
              .recordCount = entry.recordCount,
              .entryCount = entryCount,
              .indexMode = entry.indexMode,
              .onDisk = entry.onDisk,
              .highestRecord = header.partitionRecords};
  if (entry.onDisk) {
    wordInfo.fileOffset = partitionBase + header.postingsStart + entry.postingsOffset;
    wordInfo.fileEnd = partitionBase + header.postingsStart + header.postingsLength;
  } else {
    // An inline list is what the value holds after the coded entry: a value of 20 bytes with 6
    // coded leaves a list of 14. The pointer goes into the cursor's data and owns nothing.
    wordInfo.inlineData = value + *codedLength;
    wordInfo.inlineLength = valueLength - *codedLength;
  }
  return 1;
}

BooleanT PartitionReaderT::IsOnDisk() const { return wordInfo.onDisk != 0; }

QueryVectorBaseT* PartitionReaderT::GetCurrentQueryVector(long* status) {
  auto vector = std::make_unique<CompressedQueryVectorT>(status);
  vector->HookVectorToIndex(partitionFile, wordInfo, status);
  if (*status == kOk) vector->NextHit(status);
  // A negative status destroys the vector here; with any other it passes to the caller.
  return *status < 0 ? nullptr : vector.release();
}

IndexDecompressorT* PartitionReaderT::GetTermCounts(long* status) {
  const uint32_t start = partitionBase + header.docWeightListStart;
  // Each record of the partition has one weight, so the record count serves as the entry count
  // too.
  const WordIndexInfoT list{.recordCount = header.partitionRecords,
                            .entryCount = header.partitionRecords,
                            .fileOffset = start,
                            .fileEnd = start + header.docWeightListLength};
  auto decoder = std::make_unique<IndexDecompressorT>();
  if (!decoder->StartDecompression(partitionFile, list)) return Failure(status, kGeneralFailure);
  decoder->SetDocumentWeightInfo(header.maximumDocWeight, header.minimumDocWeight,
                                 header.docWeightStep);
  return decoder.release();
}
