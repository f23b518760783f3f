// The life of a manager, and of the index that it has open.
#include "manager/manager.h"

#include "manager/params.h"
#include "write/indexer.h"

// Brings a manager from blank to an open index and back. Create and Open first Close what is open,
// which saves the deletions of a writable index, and then hand the new file to `base_`. Writers
// call BeginWrite first, which refuses a closed or read-only index and settles the file.
IndexManagerT::IndexManagerT() : handleMagic_(kHandleMagic) {
  // With room for every partition, putting readers in place after a commit cannot fail.
  readers.reserve(kMaxPartitions);
  partitionFiles_.reserve(kMaxPartitions);
  ResetIndexManager();
}

IndexManagerT::~IndexManagerT() { Unload(); }

__attribute__((no_sanitize("vptr"))) bool IndexManagerT::IsManager(const IndexManagerT* handle) {
  // The magic word is compared first, and `self_` is read only if it matches. The second test
  // tells a manager from a session, which bears the same word.
  return handle->handleMagic_ == kHandleMagic && handle->self_ == handle;
}

IndexerT* IndexManagerT::CreateIndexer(long* status) { return new IndexerT(status); }

PartitionReaderT* IndexManagerT::NewReader(unsigned long partition) {
  return new PartitionReaderT(partition);
}

void IndexManagerT::ClearIndexManager() {
  // Comes before the base file is closed, since the readers of embedded partitions read from it.
  Unload();
  merge_.reset();
  base_.Close();
  deleter = ZarnRecordDeleterT();
  deletionsUnread_ = false;
  recordsOnLine_ = 0;
}

void IndexManagerT::ResetIndexManager() {
  ClearIndexManager();
  baseDirectory_.clear();
  base_.stampFloor = CurrentTime();
}

void IndexManagerT::Create(const IndexCreationParametersT* params, long* status) {
  *status = kOk;
  // Checked before Close, so a bad mode leaves the open index as it was.
  if (!IsIndexMode(params->indexType)) return Fail(status, kBadParameter);
  Close(status);
  if (*status < 0) return;
  IndexHeaderInfoT header;
  header.indexType = params->indexType;
  header.created = header.modified = CurrentTime();
  header.optionBlock = params->CompleteOptions();
  header.fixedRecordDataSize = params->fixedRecordDataSize;
  header.fixedRecordIDSize = params->fixedRecordIDSize;
  base_.Create(params->path, header, status);
}

void IndexManagerT::Open(const char* path, BooleanT readOnly, long* status) {
  *status = kOk;
  Close(status);
  if (*status < 0) return;
  auto file = std::make_unique<FileClassT>(path ? path : "");
  // When the file cannot be opened for update, it is opened for reading even if the caller did not
  // ask for that.
  if ((readOnly || !file->Open(kUpdateFile)) && !file->Open(kReadFile)) {
    return Fail(status, kFileNotFound);
  }
  if (!base_.Adopt(std::move(file), kHeaderPosition, status)) return;
  const bool opened = Shielded(status, [&] {
    return base_.ReadDeleted(deleter, status) && (base_.IsReadOnly() || base_.Settle(status));
  });
  if (!opened) ClearIndexManager();
  deleter.MarkStored();
}

void IndexManagerT::Close(long* status) {
  if (!base_.IsOpen()) return;
  *status = kOk;
  if (!base_.IsReadOnly()) {
    // On failure the index stays open with its deletions in memory, so Close can be called again.
    if (!SaveDeletions(status)) return;
    // Nothing is lost if this fails: the next to open the file finds a whole index.
    base_.Settle(status);
  }
  const bool partitionsClosed = Unload();
  if (!base_.Close() || !partitionsClosed) *status = kCloseFailed;
  ResetIndexManager();
}

void IndexManagerT::ReloadIndex(long* status) {
  if (!base_.IsOpen()) return Fail(status, kIndexNotLoaded);
  // A copy, because Open closes the base file, which holds the name, before it uses the path.
  const std::string path = base_.File().Name();
  Open(path.c_str(), base_.IsReadOnly(), status);
}

// Comes before every write.
bool IndexManagerT::BeginWrite(long* status) {
  *status = kOk;
  if (!base_.IsOpen()) return Failure(status, kIndexNotLoaded);
  if (base_.IsReadOnly()) return Failure(status, kReadOnly);
  if (deletionsUnread_ && !base_.ReadDeleted(deleter, status)) return false;
  // Cleared only after a successful read, so a failed one is tried again at the next write.
  deletionsUnread_ = false;
  return base_.Settle(status);
}

unsigned long IndexManagerT::NumPartitions() const { return Header().partitionCount; }

unsigned long IndexManagerT::GetNumberOfUnoptimizedInsertions() const {
  // All partitions but one count, so 5 give 4. Without the test for 0 the subtraction would wrap.
  return NumPartitions() == 0 ? 0 : NumPartitions() - 1;
}
