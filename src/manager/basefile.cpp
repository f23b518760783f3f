// Opening and reading a base file. Whatever writes to one is in basewrite.cpp.
#include "manager/basefile.h"

#include <cstring>
#include <utility>

#include "storage/deleter.h"
#include "storage/status.h"

namespace {

constexpr unsigned long kBufferSize = 4096;

bool PartitionOffsetsAscend(const IndexHeaderInfoT& header, uint32_t dataStart) {
  return header.IsDistributed() || header.partitionCount == 0 ||
         (dataStart <= header.firstPartitionOffset &&
          header.firstPartitionOffset <= header.lastPartitionOffset &&
          header.lastPartitionOffset < header.endOfPartitionData);
}

}  // namespace

bool BaseFileT::Adopt(std::unique_ptr<FileClassT> file, uint32_t headerPosition, long* status) {
  file_ = std::move(file);
  headerPosition_ = headerPosition;
  if (ReadHeader(status)) return true;
  Close();
  return false;
}

bool BaseFileT::Close() {
  const std::unique_ptr<FileClassT> file = std::move(file_);
  header_ = {};
  displaced_.reset();
  headerInDoubt_ = false;
  headerPosition_ = kHeaderPosition;
  return !file || file->Close();
}

uint32_t BaseFileT::Locate(uint32_t offset) const {
  if (!displaced_ || offset < displaced_->home) return offset;
  return offset - displaced_->home + displaced_->stage;
}

bool BaseFileT::ReadHeader(long* status) {
  // A new buffer, so that the header comes from the file and not from an earlier read.
  if (!file_->SetBuff(nullptr, kBufferSize) || !file_->Seek(headerPosition_)) {
    return Failure(status, kSeekFailed);
  }
  unsigned long magic;
  if (!file_->ReadLong(&magic)) return Failure(status, kReadFailed);
  if (magic != kIndexHeaderMagic1 && magic != kIndexHeaderMagic2) {
    return Failure(status, kNotAnIndex);
  }
  IndexHeaderInfoT first, second;
  if (!first.Read(*file_) || !second.Read(*file_)) return Failure(status, kReadFailed);
  // A write that stopped in the first copy has left the header before it whole in the second.
  return Accept(magic, first.IsTorn() ? second : first, status);
}

// Makes a header from the file the current one, unless the file cannot hold what it describes.
bool BaseFileT::Accept(uint32_t magic, IndexHeaderInfoT header, long* status) {
  const uint64_t length = file_->GetLength();
  if (length == 0) return Failure(status, kReadFailed);
  const uint64_t dataEnd = header.DataEnd(DataStart(), magic);
  const uint64_t liveEnd = dataEnd + header.DeletedBytesInUse();
  if (header.partitionCount > kMaxPartitions || !IsIndexMode(header.indexType) ||
      !PartitionOffsetsAscend(header, DataStart()) || dataEnd > length || !Fits32(liveEnd)) {
    return Failure(status, kNotAnIndex);
  }

  OptionalDisplacementT displaced;
  if (header.state == kDisplacedState) {
    const uint32_t home = std::exchange(header.deletedBlockOffset, dataEnd);
    const uint32_t stage = std::exchange(header.endOfDeletedBlock, liveEnd);
    if (home < DataStart() || home > dataEnd || stage < liveEnd ||
        stage + liveEnd - home > length) {
      return Failure(status, kNotAnIndex);
    }
    header.state = header.partitionCount == 0 ? kNewState : kNormalState;
    displaced = DisplacementT{home, stage};
  }
  if (header.deletedCount != 0 && header.deletedBlockOffset != dataEnd) {
    return Failure(status, kNotAnIndex);
  }

  magic_ = magic;
  header_ = header;
  displaced_ = displaced;
  return true;
}

bool BaseFileT::ReadDeleted(ZarnRecordDeleterT& deleter, long* status) {
  *status = kOk;
  if (header_.deletedCount == 0) return true;
  const uint32_t start = Locate(DataEnd());
  if (!file_->Seek(start)) return Failure(status, kSeekFailed);
  deleter.ReadInDeletedRecordNums(file_.get(), status);
  if (*status < 0) return false;
  // Changes trust the header's count to say which bytes are in use.
  if (file_->GetPosition() - start != header_.DeletedBytesInUse()) {
    return Failure(status, kNotAnIndex);
  }
  return true;
}

bool BaseFileT::ReadLocation(uint32_t partition, std::string& location, long* status) {
  char record[kLocationSize2];
  if (!file_->Seek(Locate(LocationOffset(partition)))) return Failure(status, kSeekFailed);
  if (!file_->Read(record, LocationSize())) return Failure(status, kReadFailed);
  if (!std::memchr(record, '\0', LocationSize())) return Failure(status, kNotAnIndex);
  location = record;
  return true;
}
