// Indexing sessions, and the ways in which a finished partition joins the index.
#include "manager/manager.h"
#include "write/indexer.h"

namespace {

// The share of the progress counter, in tenths, that goes to ending the session.
constexpr uint64_t kSessionTenths = 9;

}  // namespace

IndexerT* IndexManagerT::IMStartIndexingSession(long* status) {
  if (!BeginWrite(status) || !ConfirmFixedSizes(status)) return nullptr;
  if (!base_.MarkAdding()) return Failure(status, kWriteFailed);
  std::unique_ptr<IndexerT> indexer(CreateIndexer(status));
  if (!indexer) return Failure(status, kOutOfMemory);
  const IndexHeaderInfoT& header = Header();
  const IndexingOptionsT options(header.indexType, header.optionBlock, header.fixedRecordDataSize,
                                 header.fixedRecordIDSize);
  if (*status >= 0) indexer->StartTextIndexingSession(&options, status);
  if (header.IsDistributed()) indexer->RequireFinalName();
  return indexer.release();
}

// A session pads every item to the header's fixed size, which damage can turn into gigabytes. So
// the first partition has to agree with the header, if there is one to ask.
bool IndexManagerT::ConfirmFixedSizes(long* status) {
  if (!Options().Has(kFixedRecordDataFlag | kFixedRecordIDFlag)) return true;
  if (NumPartitions() == 0 || IsLoaded()) return true;
  OpenPartitionsT first;
  if (!Header().IsDistributed()) {
    return ReadPartition(base_.File(), Header().firstPartitionOffset, 0, first, status);
  }
  if (!ReadListed({0, 1}, first, status) && *status == kOpenFailed) *status = kOk;
  return *status >= 0;
}

void IndexManagerT::EndIndexingSession(IndexerT* indexer, unsigned long* progress,
                                       unsigned long progressEnd, long* status) {
  *status = kOk;
  if (base_.IsOpen() && !MayOverwrite(indexer->FinalPath(), status)) return;
  indexer->EndIndexingSession(nullptr, progress, Clamp32(progressEnd) * kSessionTenths / 10,
                              status);
  if (*status >= 0) AddIndexingDataToIndex(indexer, progress, progressEnd, status);
}

void IndexManagerT::AddIndexingDataToIndex(IndexerT* indexer, unsigned long* progress,
                                           unsigned long progressEnd, long* status) {
  if (!indexer) return;
  if (!indexer->NothingIndexed()) {
    if (Header().IsDistributed()) return AddPartitionToDistributedIndex(indexer, nullptr, status);
    if (!BeginAppend(status)) return;
    TempFileT partition(indexer->GetIndexFile());
    if (!partition) return Fail(status, kGeneralFailure);
    if (!partition->Open(kReadFile)) return Fail(status, kFileNotFound);
    if (!AppendPartition(*partition, progress, progressEnd, status)) return;
    if (!partition.Delete()) return Fail(status, kTempDeleteFailed);
  }
  delete indexer;
}

void IndexManagerT::AddPartitionToIndex(const unsigned char* path, long* status) {
  if (Header().IsDistributed()) return AddPartitionToDistributedIndex(nullptr, path, status);
  if (!BeginAppend(status)) return;
  OpenPartitionsT checked;
  if (!ReadFileOf(path ? AsChars(path) : "", NumPartitions(), checked, status)) {
    if (*status == kOpenFailed) *status = kFileNotFound;
    return;
  }
  FileClassT& partition = *checked.back().file;
  if (!AppendPartition(partition, nullptr, 0, status)) return;
  if (!partition.Delete()) return Fail(status, kTempDeleteFailed);
}

void IndexManagerT::AddPartitionToDistributedIndex(IndexerT* indexer, const unsigned char* location,
                                                   long* status) {
  if (!BeginAppend(status)) return;
  if (!indexer) {
    AppendLocation(AsChars(location), PathToCheck(AsChars(location)), status);
    return;
  }
  TempFileT partition(indexer->GetIndexFile());
  if (!partition) return Fail(status, kGeneralFailure);
  // The index will look in the base directory, where another file may bear the same name.
  const char* const name = indexer->FinalName().c_str();
  if (IsLocation(name) && !baseDirectory_.empty()) {
    const auto found = FileClassT((baseDirectory_ + name).c_str()).Identity();
    if (!found || found != partition->Identity()) return Fail(status, kOpenFailed);
  }
  const bool listed = AppendLocation(name, indexer->FinalPath(), status);
  // After a header write that failed, the disk may list the file all the same.
  if (listed || !base_.IsSettled()) partition.Keep();
  if (*status >= 0) delete indexer;
}

bool IndexManagerT::BeginAppend(long* status) {
  if (!BeginWrite(status)) return false;
  if (NumPartitions() == kMaxPartitions) return Failure(status, kWriteFailed);
  return true;
}

bool IndexManagerT::AppendPartition(FileClassT& partition, unsigned long* progress,
                                    unsigned long progressEnd, long* status) {
  return SplicePartitions({Header().partitionCount, 0}, &partition, deleter, progress, progressEnd,
                          status);
}

bool IndexManagerT::AppendLocation(const char* location, const std::string& path, long* status) {
  if (!IsLocation(location)) return Failure(status, kBadParameter);
  return SpliceLocations({Header().partitionCount, 0}, location, path, deleter, status);
}
