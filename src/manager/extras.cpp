// Operations for hosts that use the class directly. The library does not call them.
#include <cstring>

#include "manager/manager.h"
#include "query/processor.h"
#include "storage/pstring.h"

void IndexManagerT::LoadIndex(FileClassT* file, long* status) {
  // Ownership passes before anything can fail, so a Close that fails still destroys the host's
  // file object.
  std::unique_ptr<FileClassT> adopted(file);
  *status = kOk;
  Close(status);
  if (*status < 0) return;
  // The position is read through the raw pointer because adopted may already have been emptied
  // when this argument is evaluated.
  deletionsUnread_ = base_.Adopt(std::move(adopted), file->GetPosition(), status);
}

void IndexManagerT::ReadHeader(long* status) {
  if (!base_.IsOpen()) return Fail(status, kIndexNotLoaded);
  const IndexHeaderInfoT before = Header();
  if (!base_.ReadHeader(status)) return;
  // Another manager has changed the partitions.
  if (Header().partitionCount != before.partitionCount ||
      Header().endOfPartitionData != before.endOfPartitionData) {
    // What is loaded, and any merge under way, belongs to the old partitions. A change of the
    // deletions alone does not come here.
    Unload();
    merge_.reset();
  }
}

bool IndexManagerT::ReadIndexHeaderInfo(IndexHeaderInfoT& header, long* status) {
  if (!base_.IsOpen()) return Failure(status, kIndexNotLoaded);
  header.stamp = header.closingStamp = CurrentTime();
  if (!header.Read(base_.File())) return Failure(status, kReadFailed);
  return true;
}

// Writes both copies at the file's present position, without a seek or the magic word, and leaves
// new stamps in the caller's header.
bool IndexManagerT::WriteIndexHeaderInfo(IndexHeaderInfoT& header) {
  return base_.IsOpen() && base_.WriteCopies(header);
}

// Writes the current header, not an empty one, and makes the file's present position the header's
// place for later writes.
bool IndexManagerT::WriteBlankHeader() {
  return base_.IsOpen() && !base_.IsReadOnly() && base_.WriteHeaderHere();
}

bool IndexManagerT::WriteFullHeader() { return base_.IsOpen() && base_.WriteHeader(); }

void IndexManagerT::LoadPartition(unsigned long offset, long* status) {
  *status = kOk;
  if (!base_.IsOpen()) return Fail(status, kIndexNotLoaded);
  if (Header().IsDistributed() || readers.size() >= NumPartitions()) {
    return Fail(status, kPartitionNotFound);
  }
  if (!base_.IsReadOnly() && !base_.Settle(status)) return;
  // Partitions are numbered in the order of loading: with two loaded, the next is number 2,
  // whatever its offset.
  const uint32_t number = readers.size();
  OpenPartitionsT loaded;
  if (!ReadPartition(base_.File(), base_.Locate(Clamp32(offset)), number, loaded, status)) return;
  InstallLoaded({number, 0}, loaded, status);
}

void IndexManagerT::AddWordTypePrefix(unsigned char* key) const {
  if (key[0] < kMaxKeyLength) CopyKey(key, WordKey(key).Bytes());
}

void IndexManagerT::RemoveWordTypePrefix(unsigned char* key) const {
  // The lowered length is also the number of bytes to move: {3, p, a, b} becomes {2, a, b}. The
  // ranges overlap, hence memmove.
  if (key[0] > 0) std::memmove(key + 1, key + 2, --key[0]);
}

void IndexManagerT::AddToken(QueryVectorBaseT* vector, const unsigned char* text,
                             unsigned long operatorCode, long* status) {
  // A token beyond kMaxOperands is dropped. The test below sees the count after the addition, so
  // kFull does not by itself mean that this token was refused.
  if (tokens_.size() < kMaxOperands) tokens_.emplace_back(text, vector);
  if (TakesNoMore(operatorCode, tokens_.size())) *status = kFull;
}

void IndexManagerT::ResetTokenList() { tokens_.clear(); }
