// The data and identifiers that records store.
#include <algorithm>

#include "manager/manager.h"

// The partition that holds the record, if the index stores items in that layout.
PartitionReaderT* IndexManagerT::ReaderOf(unsigned long record, ItemLayoutT layout,
                                          long* status) const {
  if (readers.empty()) return Failure(status, kNoRetrievalSession);
  if (!layout.Stored()) return Failure(status, kNoRecordData);
  if (record == 0 || record > recordCount) return Failure(status, kBadParameter);
  const auto startsEarlier = [record](const auto& reader) { return reader->recordBase < record; };
  return std::partition_point(readers.begin(), readers.end(), startsEarlier)[-1].get();
}

void IndexManagerT::GetRecordInfo(unsigned char* buffer, unsigned long size, unsigned long* length,
                                  unsigned long record, ZarnDataCursorT* cursor, long* status) {
  PartitionReaderT* const reader = ReaderOf(record, Options().RecordDataLayout(), status);
  if (!reader) return;
  *cursor = {};
  cursor->partition = reader->partitionNumber;
  cursor->record = record;
  reader->ReadRecordInfo(buffer, size, length, record - reader->recordBase, cursor, status);
}

void IndexManagerT::GetMoreRecordInfo(unsigned char* buffer, unsigned long size,
                                      unsigned long* length, ZarnDataCursorT* cursor,
                                      long* status) {
  PartitionReaderT* const reader = ReaderOf(cursor->record, Options().RecordDataLayout(), status);
  if (!reader || cursor->end) return;
  if (cursor->partition != reader->partitionNumber) return Fail(status, kBadParameter);
  reader->ReadMoreRecordInfo(buffer, size, length, cursor, status);
}

void IndexManagerT::GetRecordID(unsigned char* buffer, unsigned long size, unsigned long* length,
                                unsigned long record, long* status) {
  PartitionReaderT* const reader = ReaderOf(record, Options().RecordIDLayout(), status);
  if (reader) reader->ReadRecordID(buffer, size, length, record - reader->recordBase, status);
}
