// The C functions for stored records, for deleting them, and for optimising them away.
#include <algorithm>

#include "manager/manager.h"
#include "query/hex.h"

namespace {

// Room for an ID when the host passes no buffer and only wants its length. With a buffer the limit
// is the host's size, an unsigned char, so at most 255 bytes of this area are used.
constexpr unsigned long kRecordIDWorkAreaSize = 16384;

}  // namespace

void ftFindRecordID(IndexManagerT* manager, const unsigned char* idText, unsigned long* record,
                    long* status) {
  Guarded(status, [&] { manager->FindRecordID(idText, record, status); });
  // Reaching the end of the vector is not reported as a failure: the host sees kOk for it.
  if (*status == kEndOfVector) *status = kOk;
}

void ftRetrieveRecordData(IndexManagerT* manager, unsigned char* buffer, unsigned long size,
                          unsigned long* length, unsigned long record, ZarnDataCursorT* cursor,
                          long* status) {
  Guarded(status, [&] { manager->GetRecordInfo(buffer, size, length, record, cursor, status); });
}

// Takes no record number: the cursor filled by ftRetrieveRecordData carries the place from one
// call to the next, so the host must keep it unchanged between them.
void ftRetrieveMoreRecordData(IndexManagerT* manager, unsigned char* buffer, unsigned long size,
                              unsigned long* length, ZarnDataCursorT* cursor, long* status) {
  Guarded(status, [&] { manager->GetMoreRecordInfo(buffer, size, length, cursor, status); });
}

// The ID goes through a local area so that one read can serve the raw buffer, the hex buffer, both
// or neither. With neither, the host learns just the length.
void ftRetrieveRecordID(IndexManagerT* manager, unsigned char* buffer, unsigned char size,
                        unsigned long* length, unsigned char* hexBuffer, unsigned long record,
                        long* status) {
  unsigned char id[kRecordIDWorkAreaSize];
  // size counts bytes of the raw ID, even when only hexBuffer is given, so the hex text needs more
  // room than size says.
  const unsigned long room = buffer || hexBuffer ? size : sizeof id;
  Guarded(status, [&] { manager->GetRecordID(id, room, length, record, status); });
  // After a failure id may never have been filled, so nothing is copied from it.
  if (*status < 0) return;
  // The bytes are copied without a terminator; the host has to go by *length.
  if (buffer) std::copy_n(id, *length, buffer);
  if (hexBuffer) BinaryWordToHexWord(hexBuffer, id, *length);
}

// Refused with kNoRetrievalSession unless a retrieval session is open. The change is made in the
// manager's deleted-record set, and SaveDeletions is what writes that set to the base file.
void ftDeleteRecordNum(IndexManagerT* manager, unsigned long record, long* status) {
  Guarded(status, [&] { manager->DeleteRecordNum(record, status); });
}

void ftDeleteRecordNums(IndexManagerT* manager, const unsigned long* records, unsigned long count,
                        long* status) {
  Guarded(status, [&] { manager->DeleteRecordNums(records, count, status); });
}

void ftUnDeleteRecordNum(IndexManagerT* manager, unsigned long record, long* status) {
  Guarded(status, [&] { manager->UnDeleteRecordNum(record, status); });
}

// Needs an open retrieval session, as deleting does.
void ftUnDeleteRecordNums(IndexManagerT* manager, const unsigned long* records, unsigned long count,
                          long* status) {
  Guarded(status, [&] { manager->UnDeleteRecordNums(records, count, status); });
}

BooleanT ftIsRecordDeleted(IndexManagerT* manager, unsigned long record, long* status) {
  return Guarded(status, [&] { return manager->IsRecordDeleted(record, status); });
}

// Zero can mean that nothing is deleted or that no session is open; status tells which.
unsigned long ftGetNumberOfRecordsDeleted(IndexManagerT* manager, long* status) {
  return Guarded(status, [&] { return manager->GetNumberOfRecordsDeleted(status); });
}

// The host should ask ftGetNumberOfRecordsDeleted first and allocate out by it, because no size is
// passed and none is checked here.
void ftOutputDeletedRecords(IndexManagerT* manager, unsigned long* out, long* status) {
  Guarded(status, [&] { manager->OutputDeletedRecords(out, status); });
}

void ftOptimizeIndex(IndexManagerT* manager, unsigned long count, long* status) {
  Guarded(status, [&] { manager->Optimize(count, status); });
}

void ftPerformOptimization(IndexManagerT* manager, BooleanT big, long* status) {
  Guarded(status, [&] { manager->PerformOptimization(big, status); });
}

void ftEndOptimization(IndexManagerT* manager, const char* fileName, unsigned long deleteOldFiles,
                       long* status) {
  Guarded(status, [&] { manager->EndOptimization(fileName, deleteOldFiles, status); });
}

BooleanT ftIndexNeedsLittleOptimization(IndexManagerT* manager, long* status) {
  return Guarded(status, [&] { return manager->IndexNeedsLittleOptimization(status); });
}

BooleanT ftIndexNeedsBigOptimization(IndexManagerT* manager, long* status) {
  return Guarded(status, [&] { return manager->IndexNeedsBigOptimization(status); });
}

// Has no status and no guard around the call, so the manager must be a valid one: there is no way
// to report otherwise.
unsigned long ftGetNumberOfUnoptimizedInsertions(IndexManagerT* manager) {
  return manager->GetNumberOfUnoptimizedInsertions();
}
