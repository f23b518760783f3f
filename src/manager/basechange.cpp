#include "manager/basechange.h"

#include <algorithm>

#include "storage/deleter.h"
#include "storage/status.h"

// Should the undoing fail, the file still opens as a whole index, and the next write tries again.
BaseChangeT::~BaseChangeT() {
  long ignored;
  if (keptLength_ != 0 && base_.Settle(&ignored)) base_.CutTo(keptLength_);
}

bool BaseChangeT::MakeRoom(uint32_t from, uint32_t to, uint32_t length,
                           const ZarnRecordDeleterT& deleted, long* status) {
  FileClassT& file = base_.File();
  const uint32_t following = base_.DataEnd() - to;
  const uint64_t dataEnd = uint64_t{from} + length + following;
  const uint64_t end = dataEnd + deleted.BlockLength();
  if (end > kMaxFileLength) return Failure(status, kWriteFailed);
  header.deletedCount = deleted.GetNumberOfRecordsDeleted();
  header.deletedBlockOffset = dataEnd;
  header.endOfDeletedBlock = newEnd_ = end;

  keptLength_ = file.GetLength();
  if (keptLength_ == 0) return Failure(status, kReadFailed);
  if (from < base_.LiveEnd() && !Displace(from)) return Failure(status, kWriteFailed);

  if (!base_.CopyWithin(base_.Locate(to), from + length, following)) {
    return Failure(status, kWriteFailed);
  }
  *status = kOk;
  deleted.WriteOutDeletedRecordNums(&file, status);
  if (*status < 0) return false;
  if (!file.Flush()) return Failure(status, kWriteFailed);
  if (!file.Seek(from)) return Failure(status, kSeekFailed);
  return true;
}

// Frees everything from `home` on, by moving the old index's bytes clear of both indexes.
bool BaseChangeT::Displace(uint32_t home) {
  const uint32_t length = base_.LiveEnd() - home;
  const auto fits = [length](uint64_t stage) { return stage + length <= kMaxFileLength; };
  uint32_t stage = std::max(keptLength_, newEnd_);
  // A file that was once near the limit may have room only in the space that it has given up since.
  if (!fits(stage)) stage = std::max(base_.LiveEnd(), newEnd_);
  return fits(stage) && base_.CopyWithin(home, stage, length) && base_.File().Sync() &&
         base_.Publish(base_.Header(), BaseFileT::DisplacementT{home, stage});
}

bool BaseChangeT::Commit(long* status) {
  // The data ends where the deleted records begin. Set at every change, so that a distributed index
  // of an earlier version, which may hold an end that is out of date, loses it at the next.
  header.endOfPartitionData = header.partitionCount == 0 ? 0 : header.deletedBlockOffset;
  if (!base_.File().Sync() || !base_.Publish(header, std::nullopt)) {
    return Failure(status, kWriteFailed);
  }
  keptLength_ = std::max(keptLength_, newEnd_);
  return true;
}
