// What a partition keeps for each record: weight, word count, identifier and data.
#include <algorithm>
#include <bit>
#include <limits>

#include "optimize/optimize.h"

namespace {

constexpr unsigned long kTableBufferSize = 16384;
constexpr size_t kChunkSize = 8192;
// The largest weight that a merged partition's header shows when all its weights are 0.
constexpr float kLeastMaximumWeight = 8.43e-37F;

}  // namespace

// An input without weights would leave its records without entries, so one such partition is
// enough to drop the tables for the whole result. The weight and word count stages both ask this,
// so the two tables are written or left out together. With no partitions loaded the answer is
// true.
bool IndexOptimizerT::AllHaveWeights() const {
  return std::all_of(inputs_.begin(), inputs_.end(),
                     [](const InputT& input) { return input.reader->header.hasWeights; });
}

// Copies the live records' entries of a table of 32-bit values, showing each to `keep`.
template <class Keep>
void IndexOptimizerT::CopyTable(uint32_t PartitionHeader::*start, TempFileT& table, long* status,
                                Keep keep) {
  if (!table.Create(kTableBufferSize)) return Fail(status, kOpenFailed);
  for (const InputT& input : inputs_) {
    const PartitionReaderT& reader = *input.reader;
    FileClassT view(input.file.get(), kTableBufferSize);
    if (!view.Seek(reader.partitionBase + reader.header.*start)) return Fail(status, kSeekFailed);
    for (uint32_t record = 1; record <= reader.header.partitionRecords; ++record) {
      unsigned long value;
      // The entries are read in sequence, so a deleted record's value must be consumed before it
      // is skipped, or the next record would get it. The deletion test wants the number within the
      // session: with a recordBase of 100, record 3 of this partition is asked about as 103.
      if (!view.ReadLong(&value)) return Fail(status, kReadFailed);
      if (IsRecordDeleted(reader.recordBase + record)) continue;
      keep(static_cast<uint32_t>(value));
      if (!table->WriteLong(value)) return Fail(status, kWriteFailed);
    }
  }
  // The buffered tail has to be written before the rewind, which leaves the finished table open at
  // its first entry.
  if (!table->Flush()) return Fail(status, kWriteFailed);
  if (!table->Seek(0)) Fail(status, kSeekFailed);
}

void IndexOptimizerT::OptimizeDocumentWeightTable(long* status) {
  *status = kOk;
  if (!AllHaveWeights()) return;
  header.hasWeights = 1;
  // Starting from the largest float lets the first ordinary weight become the minimum. If no
  // record is live, both starting values stay in the header.
  header.minimumDocWeight = std::numeric_limits<float>::max();
  header.maximumDocWeight = kLeastMaximumWeight;
  CopyTable(&PartitionHeader::weightTableStart, weightFile, status, [this](uint32_t bits) {
    // The table itself receives the 32 bits unchanged, and they are taken as a float only for the
    // bounds: 0x3F800000 counts as 1.0. A NaN loses both comparisons and so leaves the bounds as
    // they were.
    header.minimumDocWeight = std::min(header.minimumDocWeight, std::bit_cast<float>(bits));
    header.maximumDocWeight = std::max(header.maximumDocWeight, std::bit_cast<float>(bits));
  });
}

void IndexOptimizerT::OptimizeWordCounts(long* status) {
  *status = kOk;
  if (!AllHaveWeights()) return;
  CopyTable(&PartitionHeader::wordCountTableStart, wordCountFile, status, [](uint32_t) {});
}

// Has `copy` take each live record's item from its reader to the writer.
template <class Copy>
void IndexOptimizerT::CopyItems(ItemWriterT& writer, ItemLayoutT layout, uint32_t fixedSize,
                                long* status, Copy copy) {
  if (!writer.Start(layout, fixedSize)) return Fail(status, kOpenFailed);
  // Without bytes for each record, nothing in the file vouches for their number.
  if (!layout.variable && !(layout.fixed && fixedSize > 0)) return;
  for (const InputT& input : inputs_) {
    PartitionReaderT& reader = *input.reader;
    for (uint32_t record = 1; record <= reader.header.partitionRecords; ++record) {
      // The callback gets the record's number within its own partition, while the deletion test
      // adds the base. Since it returns nothing, the status is looked at after each record, and a
      // failure leaves both loops without reaching Finish.
      if (!IsRecordDeleted(reader.recordBase + record)) copy(reader, record);
      if (*status < 0) return;
    }
  }
  if (!writer.Finish()) Fail(status, kWriteFailed);
}

void IndexOptimizerT::OptimizeRecordIDs(long* status) {
  const ItemLayoutT layout = header.optionBlock.RecordIDLayout();
  // A host gives the size of a fixed identifier in 16 bits.
  if (layout.fixed && header.fixedRecordIDSize > UINT16_MAX) return Fail(status, kReadFailed);
  // An identifier is read in a single call, so the buffer has to take it whole: exactly the fixed
  // size, or 8192 bytes for any other layout.
  std::vector<unsigned char> id(layout.fixed ? header.fixedRecordIDSize : kChunkSize);
  CopyItems(recordIDs_, layout, header.fixedRecordIDSize, status,
            [&](PartitionReaderT& reader, uint32_t record) {
              unsigned long length = 0;
              reader.ReadRecordID(id.data(), id.size(), &length, record, status);
              if (*status >= 0) StoreRecordID(id.data(), length, status);
            });
  // The files change owner even after a failure. The writer is then replaced by a blank one, so
  // that nothing of this run is left in it.
  recordIDPointerFile = std::move(recordIDs_.pointerFile);
  recordIDFile = std::move(recordIDs_.itemFile);
  recordIDs_ = {};
}

void IndexOptimizerT::OptimizeRecordData(long* status) {
  unsigned char chunk[kChunkSize];
  // Data may be longer than the buffer, so each record is passed on in pieces, and memory use does
  // not depend on its length. If the reads fill the chunk, a record of 20000 bytes takes one
  // StoreRecordData and two StoreMoreRecordData.
  CopyItems(recordData_, header.optionBlock.RecordDataLayout(), header.fixedRecordDataSize, status,
            [&](PartitionReaderT& reader, uint32_t record) {
              // One cursor links the reads of one record, so it must start blank for the next.
              ZarnDataCursorT cursor{};
              unsigned long length = 0;
              reader.ReadRecordInfo(chunk, sizeof chunk, &length, record, &cursor, status);
              if (*status >= 0) StoreRecordData(chunk, length, status);
              while (*status >= 0 && !cursor.end) {
                reader.ReadMoreRecordInfo(chunk, sizeof chunk, &length, &cursor, status);
                if (*status >= 0) StoreMoreRecordData(chunk, length, status);
              }
            });
  recordDataPointerFile = std::move(recordData_.pointerFile);
  recordDataFile = std::move(recordData_.itemFile);
  recordData_ = {};
}

void IndexOptimizerT::StoreRecordID(const unsigned char* id, unsigned long length, long* status) {
  if (!recordIDs_.StoreID(id, length)) Fail(status, kWriteFailed);
}

void IndexOptimizerT::StoreRecordData(const unsigned char* data, unsigned long length,
                                      long* status) {
  if (!recordData_.Store(data, length)) Fail(status, kWriteFailed);
}

// Extends the item that the last StoreRecordData began, so the two must not be interleaved between
// records.
void IndexOptimizerT::StoreMoreRecordData(const unsigned char* data, unsigned long length,
                                          long* status) {
  if (!recordData_.StoreMore(data, length)) Fail(status, kWriteFailed);
}

// Only the size changes. The first argument is ignored, and whether data is fixed is still decided
// by the option block.
void IndexOptimizerT::SetRecordInfo(BooleanT, unsigned long length) {
  header.fixedRecordDataSize = Clamp32(length);
}
