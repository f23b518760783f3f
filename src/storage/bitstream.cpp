// The slow paths of the bit stream: the ends of its buffer, and its file.
#include "storage/bitstream.h"

#include <algorithm>

BioT::BioT() = default;

void BioT::Start(unsigned char* buffer, size_t size, FileClassT* file, uint32_t fileEnd) {
  *this = {};
  buffer_ = next_ = buffer;
  size_ = size;
  file_ = file;
  fileEnd_ = fileEnd;
  bufferPosition_ = file ? file->GetPosition() : 0;
  // Whether a file's buffer is room to write in or has yet to be filled shows at the first code.
  end_ = file ? buffer : buffer + size;
}

void BioT::Start(const unsigned char* bytes, size_t size) {
  Start(const_cast<unsigned char*>(bytes), size, nullptr);  // a reader never writes to them
}

void BioT::EmitBytes() {
  end_ = buffer_ + size_;
  for (; bits_ >= 8; bits_ -= 8) {
    if (next_ == end_) Flush();
    if (next_ == end_) {
      failed_ = true;  // a stream without a file has outgrown its buffer
    } else {
      *next_++ = static_cast<unsigned char>(window_ >> (bits_ - 8));
    }
  }
}

void BioT::FlushByte() {
  if (bits_ > 0) Put(0, 8 - bits_);
}

void BioT::Flush() {
  if (!file_ || next_ == buffer_) return;
  failed_ = failed_ || !file_->Write(buffer_, next_ - buffer_);
  unitWritten_ += next_ - buffer_;
  next_ = buffer_;
}

void BioT::StartUnit() {
  next_ = buffer_;
  bits_ = 0;
  unitWritten_ = 0;
}

void BioT::EndUnit() {
  FlushByte();
  if (UnitSpilled()) Flush();
}

void BioT::TopUpFromLastBytes() {
  for (; bits_ < kWindowBits - 8 && next_ < end_; bits_ += 8) {
    window_ |= uint64_t{*next_++} << (kWindowBits - 8 - bits_);
  }
}

// The file is read only here and in SeekToBit, so looking ahead never causes a read.
bool BioT::Need(size_t n) {
  for (TopUp(); bits_ < n; TopUp()) {
    if (!Fill(bufferPosition_ + (end_ - buffer_))) return false;
  }
  return true;
}

bool BioT::Fill(uint64_t filePosition) {
  if (failed_ || !file_ || filePosition >= fileEnd_) return FailToRead();
  if (file_->GetPosition() != filePosition && !file_->Seek(filePosition)) return FailToRead();
  const size_t got = file_->ReadN(buffer_, 1, std::min<uint64_t>(size_, fileEnd_ - filePosition));
  bufferPosition_ = filePosition;
  next_ = buffer_;
  end_ = buffer_ + got;
  return got > 0 || FailToRead();
}

bool BioT::FailToRead() {
  failed_ = true;
  window_ = 0;
  bits_ = 0;
  next_ = end_;
  return false;
}

uint32_t BioT::GetGammaInPieces() {
  size_t zeros = 0;
  while (!GetBit() && Ok()) {
    if (++zeros == kMaxDigits) FailToRead();
  }
  const uint32_t rest = zeros > 0 ? Get(zeros) : 0;
  return Ok() ? uint32_t{1} << zeros | rest : 1;
}

uint32_t BioT::GetDeltaInPieces() {
  TopUp();
  const uint32_t digits = GetGamma();
  if (digits > kMaxDigits) FailToRead();
  const uint32_t rest = digits > 1 && Ok() ? Get(digits - 1) : 0;
  return Ok() ? uint32_t{1} << (digits - 1) | rest : 1;
}

void BioT::SeekToBit(uint64_t position) {
  const uint64_t byte = position / 8;
  if (failed_) return;
  if (byte >= bufferPosition_ && byte - bufferPosition_ <= static_cast<size_t>(end_ - buffer_)) {
    next_ = buffer_ + (byte - bufferPosition_);
  } else if (!Fill(byte)) {
    return;
  }
  window_ = 0;
  bits_ = 0;
  TopUp();
  if (position % 8 > 0) Get(position % 8);
}
