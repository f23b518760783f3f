// Putting one partition, or none, in place of a range of them. To append is to replace the empty
// range at the end. The new readers are made before the commit, so that a partition that cannot be
// read never becomes part of the index, and nothing is left to fail after it.
#include <cstring>

#include "manager/basechange.h"
#include "manager/manager.h"

// The partitions are loaded, unless this is an append.
bool IndexManagerT::SplicePartitions(RangeT replaced, FileClassT* partition,
                                     const ZarnRecordDeleterT& deleted, unsigned long* progress,
                                     unsigned long progressEnd, long* status) {
  const auto startOf = [this](uint32_t number) {
    return number < NumPartitions() ? readers[number]->partitionBase : base_.DataEnd();
  };
  const uint32_t start = startOf(replaced.first);
  const uint32_t length = partition ? partition->GetLength() : 0;
  if (partition && length == 0) return Failure(status, kReadFailed);

  BaseChangeT change(base_);
  if (!change.MakeRoom(start, startOf(replaced.End()), length, deleted, status)) return false;
  FileClassT& file = base_.File();
  if (partition && !(file.CopyAll(partition, 0, progress, progressEnd) && file.Flush())) {
    return Failure(status, kWriteFailed);
  }

  IndexHeaderInfoT& header = change.header;
  header.partitionCount += (partition != nullptr) - replaced.count;
  OpenPartitionsT moved;
  if (!ReadEmbedded(start, header.deletedBlockOffset,
                    {replaced.first, header.partitionCount - replaced.first}, moved, status)) {
    return false;
  }
  if (replaced.first == 0) header.firstPartitionOffset = start;
  if (!moved.empty()) {
    header.lastPartitionOffset = moved.back().reader->partitionBase;
  } else if (replaced.first > 0) {
    header.lastPartitionOffset = startOf(replaced.first - 1);
  }
  return CommitSplice(change, {replaced.first, Header().partitionCount - replaced.first}, moved,
                      status);
}

// `path` is where the location's file can be looked at now; empty if it cannot.
bool IndexManagerT::SpliceLocations(RangeT replaced, const char* location, const std::string& path,
                                    const ZarnRecordDeleterT& deleted, long* status) {
  OpenPartitionsT listed;
  if (!path.empty()) {
    if (!ReadFileOf(path, replaced.first, listed, status)) return false;
    // Whoever wrote the file may have left it in the system's cache.
    if (!listed.back().file->Sync()) return Failure(status, kWriteFailed);
  }
  BaseChangeT change(base_);
  if (!WriteLocation(change, replaced, location, deleted, status)) return false;
  return CommitSplice(change, replaced, listed, status);
}

// A host need not name the base directory until it searches. So long, a file that is not to be
// found is taken on trust.
std::string IndexManagerT::PathToCheck(const char* location) const {
  if (!location) return {};
  const bool trusted = baseDirectory_.empty() && !IsLoaded() && !FileClassT(location).Exists();
  return trusted ? "" : baseDirectory_ + location;
}

bool IndexManagerT::WriteLocation(BaseChangeT& change, RangeT replaced, const char* location,
                                  const ZarnRecordDeleterT& deleted, long* status) {
  char record[kLocationSize2] = {};
  if (location) std::strcpy(record, location);
  const uint32_t length = location ? base_.LocationSize() : 0;
  if (!change.MakeRoom(base_.LocationOffset(replaced.first), base_.LocationOffset(replaced.End()),
                       length, deleted, status)) {
    return false;
  }
  if (!base_.File().Write(record, length)) return Failure(status, kWriteFailed);
  change.header.partitionCount += (location != nullptr) - replaced.count;
  return true;
}

// If the index's partitions are loaded, the new ones take the place of the `reloaded`.
bool IndexManagerT::CommitSplice(BaseChangeT& change, RangeT reloaded, OpenPartitionsT& partitions,
                                 long* status) {
  const bool loaded = IsLoaded();
  if (loaded && !FitsRecordNumbers(reloaded, partitions)) return Failure(status, kWriteFailed);
  IndexHeaderInfoT& header = change.header;
  header.state = kNormalState;
  header.modified = CurrentTime();
  if (header.partitionCount == 0) {
    header.state = kNewState;
    header.firstPartitionOffset = header.lastPartitionOffset = 0;
  }
  if (!change.Commit(status)) return false;
  deleter.MarkStored();
  if (!(loaded ? Install(reloaded, partitions) : Unload())) *status = kCloseFailed;
  return true;
}
