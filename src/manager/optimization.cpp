// Merging a range of partitions, and later putting the result in their place.
#include <algorithm>
#include <set>

#include "manager/manager.h"
#include "optimize/optimize.h"
#include "storage/filetables.h"

namespace {

constexpr unsigned long kFewestNewest = 2;
constexpr unsigned long kMostNewest = 256;
constexpr unsigned long kDeleteOldFilesFlag = 1;

// The set as it is once the `dropped` records are gone and those after them have moved down.
// It may have changed since they were chosen, so it alone does not say which they are.
bool Renumber(const ZarnRecordDeleterT& deleted, const std::vector<uint32_t>& dropped,
              ZarnRecordDeleterT& renumbered, long* status) {
  size_t gone = 0;
  deleted.ForEach([&](uint32_t record) {
    if (gone < dropped.size() && dropped[gone] == record) {
      ++gone;
    } else {
      renumbered.DeleteRecordNum(record - gone, status);
    }
  });
  // One of them has been undeleted, and the merged partition lacks it.
  if (gone < dropped.size()) return Failure(status, kGeneralFailure);
  return *status >= 0;
}

// Leaves no file when it fails.
TempFileT CopyToFile(FileClassT& source, const std::string& path, long* status) {
  auto file = std::make_unique<FileClassT>(path.c_str());
  if (!file->Open(kCreateFile)) return Failure(status, kOpenFailed);
  TempFileT copy(file.release());
  if (!copy->CopyAll(&source, 0) || !copy->Sync()) return Failure(status, kWriteFailed);
  if (!copy->Close()) return Failure(status, kCloseFailed);
  return copy;
}

}  // namespace

void IndexManagerT::Optimize(unsigned long count, long* status) {
  if (!BeginOptimization(status)) return;
  const uint32_t newest = std::min(std::clamp(count, kFewestNewest, kMostNewest), NumPartitions());
  Merge({Header().partitionCount - newest, newest}, status);
}

void IndexManagerT::PerformOptimization(BooleanT big, long* status) {
  if (!BeginOptimization(status)) return;
  int first, last;
  GetOptimizationBounds(&first, &last, big);
  if (first >= 0) Merge({Clamp32(first), Clamp32(last - first + 1)}, status);
}

// False also, with status 0, when there is nothing to merge.
bool IndexManagerT::BeginOptimization(long* status) {
  merge_.reset();
  return BeginWrite(status) && NumPartitions() > 1 && Load(status);
}

void IndexManagerT::Merge(RangeT range, long* status) {
  const auto optimizer = std::make_unique<IndexOptimizerT>();
  const PartitionReaderT& first = *readers[range.first];
  const PartitionReaderT& last = *readers[range.End() - 1];
  if (Header().IsDistributed()) {
    for (uint32_t i = range.first; i < range.End() && *status >= 0; ++i) {
      optimizer->AddIndexPartition(partitionFiles_[i]->Name(), 0, status);
    }
  } else {
    optimizer->LoadIndexFile(base_.File().Name(), first.partitionBase, range.count, status);
  }
  if (*status < 0) return;
  optimizer->StartOptimizationSession(&Options(), &deleter, first.recordBase + 1ul, status);
  if (*status >= 0) optimizer->Optimize(status);
  if (*status < 0) return;

  MergeResultT merge{range, TempFileT(optimizer->GetOptimizedIndexFile()), {}};
  deleter.ForEach([&](uint32_t record) {
    if (record > first.recordBase && record <= last.recordBase + last.header.partitionRecords) {
      merge.dropped.push_back(record);
    }
  });
  merge_ = std::move(merge);
}

void IndexManagerT::EndOptimization(const char* fileName, unsigned long deleteOldFiles,
                                    long* status) {
  if (!merge_) return Fail(status, kGeneralFailure);
  MergeResultT merge = *std::exchange(merge_, std::nullopt);
  if (!BeginWrite(status) || !Load(status)) return;
  ZarnRecordDeleterT renumbered;
  if (!Renumber(deleter, merge.dropped, renumbered, status)) return;

  bool committed;
  if (Header().IsDistributed()) {
    const char* location = merge.partition ? fileName : nullptr;
    if (location && std::string_view(location).starts_with(baseDirectory_)) {
      location += baseDirectory_.size();
    }
    if (merge.partition && !AcceptsNewFile(location, status)) {
      if (*status == kBadParameter || *status == kFileExists) merge_ = std::move(merge);
      return;
    }
    committed =
        ListMerged(merge, location, renumbered, deleteOldFiles & kDeleteOldFilesFlag, status);
  } else {
    committed = Shielded(status, [&] {
      return SplicePartitions(merge.range, merge.partition.Get(), renumbered, nullptr, 0, status);
    });
    // Even the undoing has failed, and the old partitions are not where their readers look.
    if (base_.IsDisplaced()) Unload();
  }
  if (!committed) return;
  deleter = std::move(renumbered);
  deleter.MarkStored();
  deleter.BringRecordsOnLine(recordsOnLine_ = recordCount);
  // Left behind, the merged partition's file would take as much disk as the partition.
  if (!merge.partition.Delete() && *status >= 0) *status = kTempDeleteFailed;
}

bool IndexManagerT::AcceptsNewFile(const char* location, long* status) {
  if (!IsLocation(location)) return Failure(status, kBadParameter);
  const std::string path = baseDirectory_ + location;
  if (path.size() > kMaxPathLength) return Failure(status, kBadParameter);
  return MayOverwrite(path, status);
}

// The files that the index no longer needs without the range; it may list one more than once.
std::vector<std::unique_ptr<FileClassT>> IndexManagerT::FilesOnlyIn(RangeT range,
                                                                    long* status) const {
  std::set<std::optional<FileIdentityT>> spared;
  for (uint32_t i = 0; i < partitionFiles_.size(); ++i) {
    if (i < range.first || i >= range.End()) spared.insert(partitionFiles_[i]->Identity());
  }
  std::vector<std::unique_ptr<FileClassT>> files;
  for (uint32_t i = range.first; i < range.End(); ++i) {
    if (spared.insert(partitionFiles_[i]->Identity()).second) {
      files.push_back(std::make_unique<FileClassT>(partitionFiles_[i]->Name()));
    }
  }
  // A file that could not be told from the others may be one that is still needed.
  if (spared.contains(std::nullopt)) Fail(status, kReadFailed);
  return files;
}

// True once it is committed, whatever becomes of the old files.
bool IndexManagerT::ListMerged(MergeResultT& merge, const char* location,
                               const ZarnRecordDeleterT& deleted, bool deleteOldFiles,
                               long* status) {
  const auto oldFiles = FilesOnlyIn(deleteOldFiles ? merge.range : RangeT{0, 0}, status);
  if (*status < 0) return false;
  const std::string path = location ? baseDirectory_ + location : "";
  TempFileT newFile;
  if (location) newFile = CopyToFile(*merge.partition, path, status);
  if (*status < 0) return false;
  const bool listed = SpliceLocations(merge.range, location, path, deleted, status);
  // After a header write that failed, the disk may list the file all the same.
  if (listed || !base_.IsSettled()) newFile.Keep();
  if (!listed) return false;
  for (const auto& file : oldFiles) {
    if (!file->Delete()) *status = kDeleteFailed;
  }
  return true;
}
