// The end of a session: from its runs and section files to the finished partition.
#include <cstring>

#include "storage/filetables.h"
#include "storage/progress.h"
#include "write/compressor.h"
#include "write/docweight.h"
#include "write/indexer.h"
#include "write/merge.h"
#include "write/runbuilder.h"

namespace {

// How far the progress counter has come after the merge, and after compressing.
constexpr unsigned long kThirdsMerged = 2;
constexpr double kShareCompressed = 0.88;

}  // namespace

bool IndexerT::SetFinalIndexDataFileNameAndPosition(const char* directory, const char* name) {
  if (ended_) return false;
  RequireFinalName();
  // The old name goes before the new one is checked, so a refused call leaves no name at all.
  finalPath_.clear();
  finalName_.clear();
  if (!name || !*name) return false;
  // No separator is put in, so the directory must bring its own: "data/" and "part" give
  // "data/part", but "data" and "part" give "datapart".
  std::string path = std::string(directory ? directory : "") + name;
  if (path.size() > kMaxPathLength) return false;
  finalName_ = name;
  finalPath_ = std::move(path);
  return true;
}

void IndexerT::EndIndexingSession(const WordTypeT* scratch, unsigned long* progress,
                                  unsigned long progressEnd, long* status) {
  *status = ObstacleToEnding();
  if (*status < 0) return;
  refusal_ = kOutOfMemory;  // stands if an exception passes
  // A session without words ends at once, and no partition is written for it. Otherwise a failure
  // in Finish leaves ended_ false, and Break makes its code the answer to later attempts.
  ended_ = !wordsIndexed_ || Finish(scratch, progress, progressEnd, status);
  if (!ended_) return Break(status, *status);
  refusal_ = kNoIndexingSession;
  // The partition file is not part of the work dropped here, so GetIndexFile can still hand it
  // out.
  DropWork();
}

// Nothing has been touched when one of these is found, so the host can still put it right.
long IndexerT::ObstacleToEnding() const {
  if (refusal_ != kOk) return refusal_;
  const IndexOptionBlock& block = options_.optionBlock;
  // records_ starts at 1 and already counts the record in hand: after two calls of IncrementRecord
  // it is 3, and three IDs must have been stored.
  if (block.RecordIDLayout().Stored() && idsStored_ != records_) return kRecordIDCountMismatch;
  if (block.RecordDataLayout().Stored() && dataStored_ != records_) return kRecordDataCountMismatch;
  return wordsIndexed_ && needsFinalName_ && finalPath_.empty() ? kBadParameter : kOk;
}

bool IndexerT::Finish(const WordTypeT* scratch, unsigned long* progress, unsigned long end,
                      long* status) {
  const ProgressT span(progress, end);
  // No IncrementRecord follows the last record, so its weight and word count are written here.
  if (!FinishRecord(status)) return false;
  if (!recordData_.Finish() || !recordIDs_.Finish()) return Failure(status, kWriteFailed);
  builder_->EndIndexing(scratch, status);
  // The builder works in the three buffers that MergeRuns gives to the merger, so it has to be
  // gone before the merge starts.
  builder_.reset();
  if (*status < 0) return false;

  // If the span runs from 30 to 330, a third is 100 and the merge may report up to 230.
  const unsigned long third = (span.At(1) - span.At(0)) / 3;
  TempFileT merged = MergeRuns(progress, span.At(0) + kThirdsMerged * third, status);
  if (!merged) return false;
  // The merger is gone once MergeRuns has returned, so its memory can be given back before
  // compressing starts.
  buffers_ = {};

  compressor_->SetProgressInformation(progress, span.At(kShareCompressed));
  if (!Compress(std::move(merged), status) || !WritePartition(progress, end, status)) return false;
  span.Finish();
  return true;
}

TempFileT IndexerT::MergeRuns(unsigned long* progress, unsigned long progressEnd, long* status) {
  MergeT merger(buffers_[0].data(), kWorkBufferSize, buffers_[1].data(), kWorkBufferSize,
                buffers_[2].data(), kWorkBufferSize);
  // The release ends the session's ownership of the runs whether or not the merge succeeds; from
  // here on runs_ is null.
  if (!merger.MergeMergeFile(runs_.release(), progress, progressEnd, status)) return {};
  const TempRunsT finished(merger.GetFinishedMergeFile());
  FileClassT* const FinalTemporaryIndexFile = finished->GetRunFile();
  ZARN_ASSERT(FinalTemporaryIndexFile != NULL);  // NOLINT(modernize-use-nullptr): the text is shown
  TempFileT merged(FinalTemporaryIndexFile);
  // Only the log file goes, since the data file is now held by merged. If the deletion fails, the
  // caller gets an empty file and Finish stops there.
  if (finished->DeleteLogFileOnly()) return merged;
  Fail(status, kTempDeleteFailed);
  return {};
}

bool IndexerT::Compress(TempFileT merged, long* status) {
  if (wordCountFile_ && !wordCountFile_->Close()) return Failure(status, kCloseFailed);
  // Open creates no weight tables in record mode, so the range of weights is given as 0 to 0
  // there.
  const bool weighted = options_.indexType != RecordMode;
  // Release empties the session's members, so each of these files has one owner once CompressIndex
  // takes it over. The merged file is only lent, through Get. The initialisers have to keep the
  // order in which the struct declares its fields.
  IndexCompressDataInfoT info{.mergedFile = merged.Get(),
                              .wordCountFile = wordCountFile_.Release(),
                              .weightFile = weightFile_.Release(),
                              .recordDataPointerFile = recordData_.pointerFile.Release(),
                              .recordDataFile = recordData_.itemFile.Release(),
                              .recordIDPointerFile = recordIDs_.pointerFile.Release(),
                              .recordIDFile = recordIDs_.itemFile.Release(),
                              .hasWords = wordsIndexed_,
                              .hasRecordData = dataStored_ > 0,
                              .hasRecordIDs = idsStored_ > 0,
                              .fixedRecordIDSize = options_.fixedRecordIDSize,
                              .records = records_,
                              .fixedRecordDataSize = options_.fixedRecordDataSize,
                              .minimumDocWeight = weighted ? weights_->minimumWeight : 0,
                              .maximumDocWeight = weighted ? weights_->maximumWeight : 0,
                              .optionBlock = options_.optionBlock,
                              .indexType = options_.indexType};
  compressor_->CompressIndex(&info, status);
  if (*status < 0) return false;
  // Reached only after success; on the failure path above, the file is left to the destructor of
  // merged.
  if (!merged.Delete()) return Failure(status, kTempDeleteFailed);
  return true;
}

bool IndexerT::WritePartition(unsigned long* progress, unsigned long progressEnd, long* status) {
  // Without a name the file is opened with a null path, as a temporary partition.
  const bool named = !finalPath_.empty();
  auto file = std::make_unique<FileClassT>(named ? finalPath_.c_str() : nullptr);
  // A file that could not be opened may be someone else's, and must not be deleted.
  if (!file->Open(kCreateFile)) return Failure(status, kOpenFailed);
  // From here the partition has an owner that deletes it if a later step fails. Until now the
  // unique_ptr would have freed only the object.
  partitionFile_ = TempFileT(file.release());

  // The three steps have to run in this order, and a failure in one skips the rest. Until the last
  // of them, the file has only its blank header.
  WriteBlankHeader(partitionFile_.Get(), status);
  if (*status >= 0) CopyDataToDataFile(progress, progressEnd, status);
  if (*status >= 0) WriteFullHeader(status);
  if (*status < 0) return false;
  // A temporary partition is synced where it is copied to.
  if (named && !partitionFile_->Sync()) return Failure(status, kWriteFailed);
  if (!partitionFile_->Close()) return Failure(status, kCloseFailed);
  return true;
}

// After DropWork there is no compressor, and the call answers kWriteFailed instead of using a null
// pointer.
void IndexerT::WriteBlankHeader(FileClassT* file, long* status) {
  *status = compressor_ && compressor_->WriteBlankHeader(file) ? kOk : kWriteFailed;
}

void IndexerT::CopyDataToDataFile(unsigned long* progress, unsigned long progressEnd,
                                  long* status) {
  const bool copied = compressor_ && compressor_->CopyDataToDataFile(progress, progressEnd, status);
  if (!copied) Fail(status, kGeneralFailure);
}

void IndexerT::WriteFullHeader(long* status) {
  *status = compressor_ && compressor_->WriteFullHeader() ? kOk : kWriteFailed;
}

// The caller becomes the owner of the file. Before a session has ended, or after it was aborted,
// the answer is null.
FileClassT* IndexerT::GetIndexFile() { return ended_ ? partitionFile_.Release() : nullptr; }
