// The C functions for indexing sessions, with a manager and without.
#include <algorithm>

#include "manager/manager.h"
#include "manager/params.h"
#include "write/indexer.h"

IndexerT* ftStartIndexingSession(IndexManagerT* manager, long* status) {
  return Guarded(status, [&] { return manager->IMStartIndexingSession(status); });
}

// The same as ftIndexWordSpecial with no flags.
void ftIndexWord(IndexerT* session, const WordTypeT* word, long* status) {
  Guarded(status, [&] { session->IndexHostWord(word, 0, status); });
}

// The unnamed argument before status is accepted and ignored.
void ftIndexWordSpecial(IndexerT* session, const WordTypeT* word, unsigned long flags,
                        unsigned long, long* status) {
  Guarded(status, [&] { session->IndexHostWord(word, flags, status); });
}

void ftIndexNumber(IndexerT* session, const unsigned char* fieldName, unsigned char nameLength,
                   unsigned long value, long* status) {
  Guarded(status, [&] { session->IndexNumber(fieldName, nameLength, value, status); });
}

void ftStartField(IndexerT* session, const unsigned char* name, unsigned long length,
                  long* status) {
  Guarded(status, [&] { session->StartField(name, length, status); });
}

void ftEndField(IndexerT* session, const unsigned char* name, unsigned long length, long* status) {
  Guarded(status, [&] { session->EndField(name, length, status); });
}

// Storing and indexing are separate choices, and each happens only for exactly 1: any other
// non-zero value counts as no.
void ftProcessRecordID(IndexerT* session, const unsigned char* id, unsigned long length,
                       BooleanT store, BooleanT index, long* status) {
  Guarded(status, [&] {
    if (store == 1) session->StoreRecordID(id, length, status);
    // An ID longer than kMaxNameLength can still be stored but gets no key, and status does not
    // report that. A failed store also stops here, so that no key is added for an ID that was not
    // stored.
    if (index != 1 || *status < 0 || length > IndexerT::kMaxNameLength) return;
    // IndexRecordID wants a word, not bare bytes. The braces zero the members that are not set
    // below, and the length test above bounds the copy into text.
    WordTypeT key{};
    key.length = length;
    std::copy_n(id, length, key.text);
    session->IndexRecordID(&key, status);
  });
}

void ftStoreRecordData(IndexerT* session, const unsigned char* data, unsigned long length,
                       long* status) {
  Guarded(status, [&] { session->StoreRecordData(data, length, status); });
}

void ftStoreMoreRecordData(IndexerT* session, const unsigned char* data, unsigned long length,
                           long* status) {
  Guarded(status, [&] { session->StoreMoreRecordData(data, length, status); });
}

void ftIncrementRecord(IndexerT* session, const WordTypeT* scratch, long* status) {
  Guarded(status, [&] { session->IncrementRecord(scratch, status); });
}

// Ends the session through the manager in one call. The alternative is two steps:
// ftFinalProcessIndex completes the session's data on its own, and ftMakeIndexActive then adds
// that data to the manager's index.
void ftEndIndexingSession(IndexManagerT* manager, IndexerT* session, unsigned long* progress,
                          unsigned long progressEnd, long* status) {
  Guarded(status, [&] { manager->EndIndexingSession(session, progress, progressEnd, status); });
}

// The manager is not used and may be null, as it is when ftEndDistributedIndexingSession calls
// this. The session is not deleted here, since its data is still to be used.
void ftFinalProcessIndex(IndexManagerT*, IndexerT* session, unsigned long* progress,
                         unsigned long progressEnd, long* status) {
  Guarded(status, [&] { session->EndIndexingSession(nullptr, progress, progressEnd, status); });
}

void ftMakeIndexActive(IndexManagerT* manager, IndexerT* session, unsigned long* progress,
                       unsigned long progressEnd, long* status) {
  Guarded(status, [&] { manager->AddIndexingDataToIndex(session, progress, progressEnd, status); });
}

// A null session is accepted. Otherwise the session is aborted and then freed, so the pointer is
// dead afterwards; status is left unwritten.
void ftAbortIndexingSession(IndexerT* session, long*) {
  if (session) session->AbortIndexingSession();
  delete session;
}

unsigned long ftGetTempDiskSpaceUsage(IndexerT* session, unsigned long* bytes, long* status) {
  // The assignment stores the size for the host and also yields the return value, so bytes must
  // not be null.
  return Guarded(status, [&] { return *bytes = session->GetDiskSpaceUsage(); });
}

void ftSetBaseDistributedIndexDirectory(IndexManagerT* manager, const char* directory,
                                        long* status) {
  Guarded(status, [&] {
    // A null manager is passed over without an error.
    if (manager) manager->SetBaseDistributedIndexDirectory(directory, status);
  });
}

// Starts a session that belongs to no manager, so the index type, options and fixed sizes that a
// manager would know come from params.
IndexerT* ftStartDistributedIndexingSession(const IndexCreationParametersT* params, long* status) {
  return Guarded(status, [&] {
    const IndexingOptionsT options(params->indexType, params->CompleteOptions(),
                                   params->fixedRecordDataSize, params->fixedRecordIDSize);
    auto session = std::make_unique<IndexerT>(status);
    // Starting is skipped if construction already failed. A negative status does not destroy the
    // session, which is still released below; only an exception frees it here.
    if (*status >= 0) session->StartTextIndexingSession(&options, status);
    session->RequireFinalName();
    return session.release();
  });
}

void ftSetFinalIndexDataFileNameAndPosition(IndexerT* session, const char* directory,
                                            const char* name, long* status) {
  Guarded(status, [&] {
    if (!session->SetFinalIndexDataFileNameAndPosition(directory, name)) *status = kBadParameter;
  });
}

// On success the session is freed and its file stays. On failure this returns early with the
// session still alive, and the host has to free it with ftAbortIndexingSession.
void ftEndDistributedIndexingSession(IndexerT* session, unsigned long* progress,
                                     unsigned long progressEnd, long* status) {
  ftFinalProcessIndex(nullptr, session, progress, progressEnd, status);
  if (*status < 0) return;
  // Keep lets the index file outlast its temporary handling. It has to come before the delete,
  // because the file is reached through the session.
  TempFileT(session->GetIndexFile()).Keep();
  delete session;
}

// Works from a finished file's name alone, with no session, so it suits the output of
// ftEndDistributedIndexingSession.
void ftAppendDistributedDataToIndex(IndexManagerT* manager, const unsigned char* fileName,
                                    long* status) {
  Guarded(status, [&] { manager->AddPartitionToDistributedIndex(nullptr, fileName, status); });
}
