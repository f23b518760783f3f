// Reading, writing and copying through a file object's buffer.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "storage/bytes.h"
#include "storage/fileclas.h"
#include "storage/stream.h"

namespace {

constexpr size_t kCopyChunkSize = 32768;

// Reads a number that is stored as a Stored, of which only what fits a Kept counts.
template <class Stored, class Kept = Stored, class T>
bool ReadNumber(FileClassT& file, T* value) {
  unsigned char bytes[sizeof(Stored)];
  // A failed read leaves *value as it was.
  if (!file.Read(bytes, sizeof bytes)) return false;
  *value = static_cast<Kept>(LoadBigEndian<Stored>(bytes));
  return true;
}

template <class Stored>
bool WriteNumber(FileClassT& file, unsigned long value) {
  const Stored stored = BigEndian(static_cast<Stored>(value));
  // Fits32 is tested first, so a number that is too large writes nothing, not even its low bytes.
  return Fits32(value) && file.Write(&stored, sizeof stored);
}

}  // namespace

// Allocates at first use, without throwing. When it fails, the callers transfer directly, and a
// later transfer tries again.
bool FileClassT::HasBuffer() {
  if (!buffer_.data) buffer_.data.reset(new (std::nothrow) unsigned char[buffer_.capacity]);
  return buffer_.data != nullptr;
}

// Refills the buffer from position_. The caller has made sure that the memory exists and holds no
// unwritten bytes, since they would be overwritten. An error and the end of the file both leave
// filled at 0, and only the result tells them apart.
bool FileClassT::BufferRead() {
  const std::optional<size_t> got =
      stream_->ReadAt(position_, buffer_.data.get(), buffer_.capacity);
  buffer_.filePosition = position_;
  buffer_.filled = got.value_or(0);
  return got.has_value();
}

bool FileClassT::BufferWrite() {
  // The count is cleared before the write, so that a failure is reported once and later calls do
  // not meet the same bytes again.
  const uint32_t written = std::exchange(buffer_.written, 0);
  return written == 0 || stream_->WriteAt(buffer_.filePosition, buffer_.data.get(), written);
}

size_t FileClassT::ReadUpTo(unsigned char* bytes, size_t n) {
  // Unwritten bytes go out first, because the buffer serves either reading or writing and the
  // range to be read may include them.
  readFailed_ = !Usable() || !BufferWrite();
  size_t done = 0;
  while (done < n && !readFailed_) {
    size_t got = 0;
    // The subtraction is unsigned, so one test covers both ends of the buffer: position 990
    // against a buffer at 1000 gives 4294967286, which is not below filled.
    if (const uint32_t offset = position_ - buffer_.filePosition; offset < buffer_.filled) {
      got = std::min<size_t>(n - done, buffer_.filled - offset);
      std::memcpy(bytes + done, buffer_.data.get() + offset, got);
    } else if (n - done >= buffer_.capacity || !HasBuffer()) {
      // A read as large as the buffer gains nothing by passing through it.
      const std::optional<size_t> direct = stream_->ReadAt(position_, bytes + done, n - done);
      readFailed_ = !direct;
      position_ += direct.value_or(0);
      return done + direct.value_or(0);
    } else {
      // This round copies nothing; the next one takes the bytes from the refilled buffer.
      readFailed_ = !BufferRead();
      if (buffer_.filled == 0) break;
    }
    done += got;
    position_ += got;
  }
  return done;
}

bool FileClassT::Read(void* buffer, unsigned long n) {
  const size_t got = ReadUpTo(static_cast<unsigned char*>(buffer), n);
  if (got < n && !view_) position_ -= got;
  // The test of readFailed_ matters when n is 0, where got equals n even on a closed file.
  return got == n && !readFailed_;
}

unsigned long FileClassT::ReadN(void* buffer, unsigned long size, unsigned long count) {
  const uint64_t wanted = uint64_t{Clamp32(size)} * Clamp32(count);
  const size_t got = ReadUpTo(static_cast<unsigned char*>(buffer), wanted);
  // This also catches a size of 0, by which the lines below would divide.
  if (got == 0) return 0;
  // An incomplete item is given back. With a size of 10 and 37 bytes read, the position goes back
  // by 7 and the result is 3.
  position_ -= got % size;
  return got / size;
}

int FileClassT::GetCh(char* c) {
  if (Read(c, 1)) return 1;
  if (readFailed_ || view_) return 0;
  if (position_ < kMaxFileLength) ++position_;
  return -1;
}

bool FileClassT::Write(const void* buffer, unsigned long n) {
  // Comparing with the room that is left avoids a sum that could overflow: at position 4294967290,
  // 5 more bytes are allowed and 6 are refused.
  if (!Usable() || IsReadOnly() || n > kMaxFileLength - position_) return false;
  if (n == 0) return true;
  // With 4000 of 4096 bytes taken, a write of 200 first empties the buffer and then starts it
  // again; a write of 5000 empties it and goes straight to the stream, so the order of the bytes
  // is kept.
  if (n > buffer_.capacity - buffer_.written && !BufferWrite()) return false;
  if (n >= buffer_.capacity || !HasBuffer()) {
    if (!stream_->WriteAt(position_, buffer, n)) return false;
  } else {
    if (buffer_.written == 0) buffer_.filePosition = position_;
    // Appending relies on position_ being filePosition plus written, so the position may not move
    // elsewhere before BufferWrite has run.
    std::memcpy(buffer_.data.get() + buffer_.written, buffer, n);
    buffer_.written += n;
    buffer_.filled = 0;
  }
  position_ += n;
  return true;
}

bool FileClassT::ReadShort(unsigned short* value) { return ReadNumber<uint16_t>(*this, value); }
bool FileClassT::ReadLong(unsigned long* value) { return ReadNumber<uint32_t>(*this, value); }

bool FileClassT::ReadOffset(unsigned long* value) {
  return ReadNumber<uint64_t, uint32_t>(*this, value);
}

bool FileClassT::ReadFloat(float* value) {
  uint32_t bits;
  if (!ReadNumber<uint32_t>(*this, &bits)) return false;
  *value = std::bit_cast<float>(bits);
  return true;
}

bool FileClassT::WriteShort(unsigned short value) { return WriteNumber<uint16_t>(*this, value); }
bool FileClassT::WriteLong(unsigned long value) { return WriteNumber<uint32_t>(*this, value); }
bool FileClassT::WriteOffset(unsigned long value) { return WriteNumber<uint64_t>(*this, value); }
bool FileClassT::WriteFloat(float value) { return WriteLong(std::bit_cast<uint32_t>(value)); }
bool FileClassT::PutCh(char c) { return Write(&c, 1); }

// Copies upwards from the lowest byte, reading each chunk whole before writing it. Moving bytes
// down within a file therefore works, while moving 40000 bytes from 0 to 100 would overwrite bytes
// 32768 to 32867 before the second chunk reads them. When a chunk fails, those before it stay
// copied.
bool FileClassT::CopyChunks(FileClassT* source, uint64_t position, uint64_t length,
                            ProgressT progress) {
  const uint32_t target = position_;
  if (length > kMaxFileLength - target) return false;
  unsigned char chunk[kCopyChunkSize];
  for (uint64_t done = 0; done < length;) {
    const size_t n = std::min<uint64_t>(sizeof chunk, length - done);
    // Both are positioned for every chunk, because they may be one object.
    if (!source->Seek(position + done) || !source->Read(chunk, n)) return false;
    if (!Seek(target + done) || !Write(chunk, n)) return false;
    done += n;
    progress.Report(static_cast<double>(done), static_cast<double>(length));
  }
  progress.Finish();
  return true;
}

bool FileClassT::Copy(FileClassT* source, unsigned long position, unsigned long length) {
  return CopyChunks(source, position, length, {});
}

bool FileClassT::CopyAll(FileClassT* source, unsigned long position) {
  return CopyAll(source, position, nullptr, 0);
}

bool FileClassT::CopyAll(FileClassT* source, unsigned long position, unsigned long* progress,
                         unsigned long end) {
  // The length is taken from the stream, which does not know of bytes still in the source's
  // buffer.
  if (!source->Flush()) return false;
  const std::optional<uint32_t> length = source->stream_->Length();
  if (!length) return false;
  // The length is fixed before copying starts, so a file that is appended to itself does not chase
  // its own growing end. A position beyond the end leaves 0 bytes to copy.
  return CopyChunks(source, position, *length - std::min<uint64_t>(position, *length),
                    ProgressT(progress, end));
}
