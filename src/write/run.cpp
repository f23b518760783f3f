/*
 * Walks the entries of one run through a sliding block: StartRun or Attach sets the range,
 * ReadWord takes a key with its counts off the front, and ReadNextBlock refills the block when too
 * little is held.
 */
#include "write/run.h"

#include <algorithm>
#include <cstring>

#include "write/keyview.h"

RunT::RunT(unsigned char* buffer, unsigned long size)
    : key_(buffer),
      block_(buffer + kKeyBufferSize, size - kKeyBufferSize),
      next_(block_.data()),
      end_(next_) {}

void RunT::SetInputAndOutputFiles(MFileT* input, MFileT* output) {
  file_ = &input->RunFile();
  output_ = output;
}

int RunT::StartRun(unsigned long offset, unsigned long length, unsigned long order) {
  order_ = order;
  Attach(file_, Clamp32(offset), Clamp32(length));
  return ReadWord();
}

void RunT::Attach(FileClassT* file, uint32_t offset, uint32_t length) {
  file_ = file;
  position_ = offset;
  unread_ = length;
  next_ = end_ = block_.data();
}

int RunT::ReadWord() {
  if (Held() >= kMaxEntryHeadSize) [[likely]] {
    CopyKeyQuickly(key_, next_);
  } else {
    if (!ReadNextBlock()) return kFailed;
    if (Held() == 0) return kExhausted;
    // Near the run's end an entry can be whole although less than the largest head is held: a key
    // of 5 bytes needs 6 + 12 = 18.
    if (Held() < next_[0] + 1u + sizeof counts_) return kFailed;
    CopyKey(key_, next_);
  }
  const size_t keySize = next_[0] + 1u;
  std::memcpy(&counts_, next_ + keySize, sizeof counts_);
  next_ += keySize + sizeof counts_;
  sums = counts_;
  ties = 1;
  return kRead;
}

bool RunT::ReadNextBlock() {
  // This is success with nothing added, so callers look at Held() to notice the end.
  if (unread_ == 0) return true;
  const size_t held = Held();
  std::memmove(block_.data(), next_, held);
  next_ = block_.data();
  end_ = next_ + held;
  const uint32_t n = std::min<size_t>(unread_, block_.size() - held);
  // The reader seeks from its own position_ before reading, so several readers can share a file.
  if (!file_->Seek(position_) || !file_->Read(end_, n)) return false;
  end_ += n;
  position_ += n;
  unread_ -= n;
  return true;
}
