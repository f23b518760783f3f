// The manager's side of the deleted-record set.
#include "manager/basechange.h"
#include "manager/manager.h"

// BeginWrite must succeed before the change is built on base_, and the first step that fails ends
// the save with false.
bool IndexManagerT::SaveDeletions(long* status) {
  // A manager that has only searched must not write: another may have moved the index on since.
  if (!deleter.Changed()) return true;
  if (!BeginWrite(status)) return false;
  BaseChangeT change(base_);
  if (!change.MakeRoom(base_.DataEnd(), base_.DataEnd(), 0, deleter, status)) return false;
  return change.Commit(status);
}

// Writes status only to refuse. With a session open, status stays as the caller left it, so
// success can be read from it only if it was set beforehand.
bool IndexManagerT::IsRetrieving(long* status) const {
  if (!retrieving_) *status = kNoRetrievalSession;
  return retrieving_;
}

// False is also the answer when no session is open, so it counts only once status has been
// checked.
BooleanT IndexManagerT::IsRecordDeleted(unsigned long record, long* status) {
  return IsRetrieving(status) && deleter.IsRecordDeleted(record);
}

void IndexManagerT::DeleteRecordNum(unsigned long record, long* status) {
  if (IsRetrieving(status)) deleter.DeleteRecordNum(record, status);
}

void IndexManagerT::DeleteRecordNums(const unsigned long* records, unsigned long count,
                                     long* status) {
  if (IsRetrieving(status)) deleter.DeleteRecordNums(records, count, status);
}

void IndexManagerT::UnDeleteRecordNum(unsigned long record, long* status) {
  if (IsRetrieving(status)) deleter.UnDeleteRecordNum(record, status);
}

void IndexManagerT::UnDeleteRecordNums(const unsigned long* records, unsigned long count,
                                       long* status) {
  if (IsRetrieving(status)) deleter.UnDeleteRecordNums(records, count, status);
}

// No size goes with out, so the caller must have room for as many numbers as
// GetNumberOfRecordsDeleted gives.
void IndexManagerT::OutputDeletedRecords(unsigned long* out, long* status) {
  if (IsRetrieving(status)) deleter.OutputDeletedRecords(out);
}

unsigned long IndexManagerT::GetNumberOfRecordsDeleted(long* status) {
  return IsRetrieving(status) ? deleter.GetNumberOfRecordsDeleted() : 0;
}
