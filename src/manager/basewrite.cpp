// Writing a base file's header, and recovering from a change that did not finish.
#include <string>

#include "manager/basefile.h"
#include "storage/status.h"

void BaseFileT::Create(const char* path, const IndexHeaderInfoT& header, long* status) {
  const std::string leadIn(kHeaderPosition, ' ');
  auto file = std::make_unique<FileClassT>(path);
  if (!file->Open(kCreateFile)) return Fail(status, kOpenFailed);
  file_ = std::move(file);
  const bool written = file_->Write(leadIn.data(), leadIn.size()) && Publish(header, std::nullopt);
  const bool closed = Close();
  if (!written) return Fail(status, kWriteFailed);
  if (!closed) return Fail(status, kCloseFailed);
}

void BaseFileT::Stamp(IndexHeaderInfoT& header) const {
  const uint32_t now = CurrentTime();
  const bool later = static_cast<int32_t>(now) > static_cast<int32_t>(stampFloor);
  header.stamp = header.closingStamp = later ? now : stampFloor + 1;
}

// The block lies within one disk sector, so a single write of it is all or nothing.
bool BaseFileT::WriteHeader(IndexHeaderInfoT header, OptionalDisplacementT displaced,
                            uint32_t magic) {
  if (displaced) {
    header.state = kDisplacedState;
    header.deletedBlockOffset = displaced->home;
    header.endOfDeletedBlock = displaced->stage;
  }
  Stamp(header);
  const auto block = header.Encode(magic);
  return file_->Seek(headerPosition_) && file_->Write(block.data(), block.size()) && file_->Flush();
}

bool BaseFileT::WriteHeader() { return WriteHeader(header_, displaced_, magic_); }

bool BaseFileT::WriteHeaderHere() {
  headerPosition_ = file_->GetPosition();
  return WriteHeader(header_, displaced_, kIndexHeaderMagic1);
}

bool BaseFileT::WriteCopies(IndexHeaderInfoT& header) {
  Stamp(header);
  const auto block = header.Encode(magic_);
  return file_->Write(block.data() + sizeof magic_, 2 * kHeaderSize) && file_->Flush();
}

// Either header describes the same index, so it does not matter which of them a crash leaves.
bool BaseFileT::MarkAdding() {
  IndexHeaderInfoT header = header_;
  if (header.state != kNewState) header.state = kAddingState;
  header.modified = CurrentTime();
  if (!WriteHeader(header, displaced_, magic_)) return false;
  header_ = header;
  return true;
}

// The one way in which the index on disk becomes another. What the header points to has been synced
// already; what only the old one pointed to is free once this has succeeded.
bool BaseFileT::Publish(const IndexHeaderInfoT& header, OptionalDisplacementT displaced) {
  headerInDoubt_ = !WriteHeader(header, displaced, magic_) || !file_->Sync();
  if (headerInDoubt_) return false;
  header_ = header;
  displaced_ = displaced;
  return true;
}

// A step that fails leaves a state from which this can start again.
bool BaseFileT::Settle(long* status) {
  if (headerInDoubt_ && !Publish(header_, displaced_)) return Failure(status, kWriteFailed);
  if (!displaced_) return true;
  const auto [home, stage] = *displaced_;
  if (!CopyWithin(stage, home, LiveEnd() - home) || !file_->Sync() ||
      !Publish(header_, std::nullopt)) {
    return Failure(status, kWriteFailed);
  }
  CutTo(stage);
  return true;
}

bool BaseFileT::CopyWithin(uint32_t from, uint32_t to, uint32_t length) {
  return file_->Seek(to) && file_->Copy(file_.get(), from, length);
}

// What lies beyond has no meaning, so a failure costs only its space.
void BaseFileT::CutTo(uint32_t length) {
  if (file_->GetLength() > length) file_->Truncate(length);
}
