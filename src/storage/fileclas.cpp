// The life of a file object, and its position. Its transfers are in filetransfer.cpp.
#include "storage/fileclas.h"

#include "storage/stream.h"

namespace {

constexpr unsigned long kBlockSize = 2048;

}  // namespace

// Neither call locks anything; both just report success.
int MutexT::GetMutex() { return 1; }
int MutexT::ReleaseMutex() { return 1; }

FileClassT::FileClassT() : FileClassT("") {}

FileClassT::FileClassT(const char* name) : stream_(std::make_shared<StreamT>(name)) {
  stream_->Attach(this);
}

FileClassT::FileClassT(FileClassT* file, unsigned long bufferSize)
    : stream_(file->stream_), view_(true) {
  // Open puts a file that is not a view back to position 0; from here on both objects keep theirs.
  file->view_ = true;
  buffer_.capacity = Clamp32(bufferSize);
  stream_->Attach(this);
  // The new view reads what the file has written so far. Should that fail, the file keeps its bytes
  // and reports the failure when it next writes them.
  if (file->buffer_.written != 0 &&
      stream_->WriteAt(file->buffer_.filePosition, file->buffer_.data.get(),
                       file->buffer_.written)) {
    file->buffer_.written = 0;
  }
}

FileClassT::FileClassT(const char* name, unsigned long, unsigned long bufferSize)
    : FileClassT(name) {
  view_ = true;
  buffer_.capacity = Clamp32(bufferSize);
}

FileClassT::~FileClassT() {
  // Pending bytes go out first, while the object is still attached to its stream.
  BufferWrite();
  stream_->Detach(this);
}

bool FileClassT::Open(int mode) {
  // A stream already open is not opened again, and `mode` goes unused.
  if (stream_->IsOpen()) return Usable();
  if (!view_) position_ = 0;
  return stream_->Open(mode);
}

bool FileClassT::Close() { return stream_->Close(); }

bool FileClassT::Exists() { return stream_->Exists(); }
bool FileClassT::IsAbsent() const { return stream_->IsAbsent(); }

bool FileClassT::Delete() {
  // Forgets the pending bytes, so that they are not written to a file about to go.
  buffer_.written = 0;
  Close();
  return stream_->Remove();
}

bool FileClassT::Rename(const char* newName) { return Close() && stream_->Rename(newName); }

std::optional<FileIdentityT> FileClassT::Identity() const { return stream_->Identity(); }
bool FileClassT::IsOpen() const { return stream_->IsOpen(); }
bool FileClassT::IsReadOnly() const { return stream_->IsReadOnly(); }
bool FileClassT::Usable() const { return stream_->HasHandle(); }
const char* FileClassT::Name() const { return stream_->Name(); }
unsigned long FileClassT::BlockSize() const { return kBlockSize; }

unsigned long FileClassT::GetLength() {
  const std::optional<uint32_t> length = stream_->Length();
  if (!length) return 0;
  // Pending bytes can reach past the stored end: with 100 stored and 30 pending from position 90,
  // the length is 120.
  return buffer_.written ? std::max(*length, buffer_.filePosition + buffer_.written) : *length;
}

unsigned long FileClassT::GetPosition() const { return stream_->IsOpen() ? position_ : 0; }

bool FileClassT::Seek(unsigned long offset) {
  // Without a handle no move is possible, so this succeeds only on a closed file that already
  // stands at `offset`.
  if (!Usable()) return !IsOpen() && offset == position_;
  if (offset == position_) return true;
  // Pending bytes belong at their old place, so they are written before the position moves; on
  // failure it stays.
  if (offset > kMaxFileLength || !BufferWrite()) return false;
  position_ = offset;
  return true;
}

bool FileClassT::SeekBeginning() { return Seek(0); }

bool FileClassT::SeekEnd() {
  // Once the pending bytes are written, the stream's length counts them too.
  if (!Flush()) return false;
  const std::optional<uint32_t> length = stream_->Length();
  return length && Seek(*length);
}

bool FileClassT::Flush() { return Usable() && BufferWrite(); }

bool FileClassT::Sync() { return Flush() && stream_->Sync(); }

bool FileClassT::Truncate(unsigned long length) {
  return length <= kMaxFileLength && stream_->Truncate(length);
}

bool FileClassT::SetBuff(char*, unsigned long size) {
  if (!Flush()) return false;
  // The old buffer is replaced outright, so Flush had to empty it first. The caller's memory is
  // not used, only the size.
  buffer_ = {nullptr, Clamp32(size)};
  return true;
}
