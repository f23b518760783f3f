// The data and the identifier that each record of a partition stores.
#include <algorithm>

#include "read/reader.h"
#include "storage/fields.h"

namespace {

constexpr unsigned long kPointerBufferSize = 1024;
constexpr unsigned long kItemBufferSize = 2048;

}  // namespace

// Called by ReadHeader once the header has passed its checks. It only computes where things lie;
// nothing is read until an item is asked for.
void PartitionReaderT::DescribeItemSections() {
  const auto describe = [](ItemSectionsT& sections, ItemLayoutT layout, uint32_t pointerStart,
                           uint32_t itemStart, uint32_t end, uint32_t fixedSize) {
    sections.layout = layout;
    sections.pointerStart = pointerStart;
    // Items of a fixed size need no pointer table, so they begin where the table would have been.
    sections.itemStart = layout.fixed ? pointerStart : itemStart;
    sections.end = end;
    sections.fixedSize = fixedSize;
    // The views were opened on the file of an earlier ReadHeader. Dropping them makes the next
    // read open new ones on the present file.
    sections.pointerView.reset();
    sections.itemView.reset();
  };
  // The identifiers must be described first, because the end of the record data depends on whether
  // identifiers are stored: it is the start of their pointers if so, else the end of the
  // partition.
  describe(recordIDs_, header.optionBlock.RecordIDLayout(), header.recordIDPointerStart,
           header.recordIDStart, header.partitionEnd, header.fixedRecordIDSize);
  describe(recordData_, header.optionBlock.RecordDataLayout(), header.recordDataPointerStart,
           header.recordDataStart,
           recordIDs_.layout.Stored() ? header.recordIDPointerStart : header.partitionEnd,
           header.fixedRecordDataSize);
}

// Gives nothing for a record without such an item, and nothing with a status on failure.
std::optional<PartitionReaderT::ExtentT> PartitionReaderT::LocateItem(ItemSectionsT& sections,
                                                                      unsigned long record,
                                                                      long* status) {
  // Record 0 has to be turned away before the subtraction below, which would wrap.
  if (!sections.layout.Stored() || record == 0 || record > header.partitionRecords) return {};
  const uint32_t index = record - 1;
  if (sections.layout.fixed) {
    // With items of 12 bytes, record 3 has index 2 and begins 24 bytes into the section.
    return ExtentT{sections.itemStart + index * sections.fixedSize, sections.fixedSize};
  }
  const auto fail = [status](long code) {
    *status = code;
    return std::nullopt;
  };
  const uint32_t width = sections.layout.pointerSize;
  if (!sections.pointerView) sections.pointerView.emplace(partitionFile, kPointerBufferSize);
  if (!sections.pointerView->Seek(partitionBase + sections.pointerStart + index * width)) {
    return fail(kSeekFailed);
  }
  FieldReaderT pointers{*sections.pointerView};
  uint32_t bounds[2] = {};
  // Two neighbouring pointers bound an item: its own start and the start of the next. The last
  // record therefore needs one more pointer behind its own. Pointers 40 and 65 give 25 bytes,
  // beginning 40 into the section.
  for (uint32_t& bound : bounds) {
    width == kLongPointerSize ? pointers.Long(bound) : pointers.Offset(bound);
  }
  const auto [start, end] = bounds;
  // Equal pointers pass, and describe an item of length 0. The sum is made in 64 bits so that a
  // huge pointer cannot wrap back inside the section.
  if (!pointers.ok || width == 0 || start > end ||
      uint64_t{sections.itemStart} + end > sections.end) {
    return fail(kReadFailed);
  }
  return ExtentT{sections.itemStart + start, end - start};
}

// Checks no bounds: callers must first cut the extent's length to the size of the buffer. Each
// section keeps its own view, opened at the first read and used again after that.
bool PartitionReaderT::ReadItem(ItemSectionsT& sections, ExtentT extent, unsigned char* buffer,
                                long* status) {
  if (!sections.itemView) sections.itemView.emplace(partitionFile, kItemBufferSize);
  if (!sections.itemView->Seek(partitionBase + extent.position))
    return Failure(status, kSeekFailed);
  if (!sections.itemView->Read(buffer, extent.length)) return Failure(status, kReadFailed);
  return true;
}

void PartitionReaderT::ReadRecordInfo(unsigned char* buffer, unsigned long size,
                                      unsigned long* length, unsigned long record,
                                      ZarnDataCursorT* cursor, long* status) {
  *length = 0;
  // Cleared before the lookup, so that a record without data, or a failure, does not leave the
  // cursor pointing into an earlier record.
  cursor->position = cursor->total = cursor->delivered = cursor->end = 0;
  if (const std::optional<ExtentT> item = LocateItem(recordData_, record, status)) {
    cursor->position = item->position;
    cursor->total = item->length;
    // The first piece takes the same path as all later ones, so the cursor is checked and advanced
    // in one place.
    ReadMoreRecordInfo(buffer, size, length, cursor, status);
  }
}

void PartitionReaderT::ReadMoreRecordInfo(unsigned char* buffer, unsigned long size,
                                          unsigned long* length, ZarnDataCursorT* cursor,
                                          long* status) {
  if (cursor->end) return;
  *length = 0;
  // The cursor has been in the host's hands.
  if (!recordData_.layout.Stored() || cursor->position < recordData_.itemStart ||
      uint64_t{cursor->position} + cursor->total > recordData_.end ||
      cursor->delivered > cursor->total) {
    return Fail(status, kReadFailed);
  }
  // The check above has shown that delivered does not exceed total, so the subtraction cannot
  // wrap. An item of 5000 bytes read into a buffer of 2048 comes in pieces of 2048, 2048 and 904.
  const uint32_t n = std::min(Clamp32(size), cursor->total - cursor->delivered);
  if (!ReadItem(recordData_, {cursor->position + cursor->delivered, n}, buffer, status)) return;
  // Moved on only after a successful read, so a failed piece leaves the cursor where it was.
  cursor->delivered += n;
  // Set together with the last piece, not by a further call. An empty item ends at once, as 0
  // equals 0.
  cursor->end = cursor->delivered == cursor->total;
  *length = n;
}

// There is no cursor here: an identifier longer than the buffer is cut to fit, and length tells
// how much was written. It stays 0 when the lookup or the read fails.
void PartitionReaderT::ReadRecordID(unsigned char* buffer, unsigned long size,
                                    unsigned long* length, unsigned long record, long* status) {
  *length = 0;
  std::optional<ExtentT> item = LocateItem(recordIDs_, record, status);
  if (!item) return;
  item->length = std::min(item->length, Clamp32(size));
  if (ReadItem(recordIDs_, *item, buffer, status)) *length = item->length;
}
