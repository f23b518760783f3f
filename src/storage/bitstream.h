#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "storage/bytes.h"
#include "storage/fileclas.h"

// Elias codes of the integers from 1 up. Gamma is as many zeros as the number has binary digits
// after its first, then the digits. Delta is the gamma code of the number of digits, then the
// digits after the first. 0 has no code, and is written as 1.
constexpr unsigned BitLength(uint32_t x) { return std::bit_width(x | 1); }
constexpr unsigned GammaLength(uint32_t x) { return 2 * BitLength(x) - 1; }
constexpr unsigned DeltaLength(uint32_t x) { return GammaLength(BitLength(x)) + BitLength(x) - 1; }
constexpr uint64_t DeltaCode(uint32_t x) {
  const uint64_t digits = BitLength(x);
  return digits << (digits - 1) | (x & ((uint64_t{1} << (digits - 1)) - 1));
}

// A stream of bits, most significant first, over a buffer that it borrows. With a file the buffer
// is a window that is written out when a byte no longer fits, or filled when a bit is missing.
// After Start a stream is either written or read.
//
// Failure sticks until the next Start, so a coder tests Ok() once after a run of codes. A failed
// read gives 1 for a code and 0 for bits, which keeps the coder's arithmetic harmless meanwhile.
class ZARN_API BioT {
 public:
  BioT();

  // The stream begins at the file's position. A reader takes no byte at or beyond `fileEnd`.
  void Start(unsigned char* buffer, size_t size, FileClassT* file,
             uint32_t fileEnd = kMaxFileLength);
  // Starts reading bytes that are already in memory.
  void Start(const unsigned char* bytes, size_t size);
  bool Ok() const { return !failed_; }

  // Writes `value`, which has at most n digits, as n bits; n is from 1 to 56.
  void Put(uint64_t value, size_t n) {
    window_ = window_ << n | value;
    bits_ += n;
    if (end_ - next_ < kWindowBytes) [[unlikely]] {
      return EmitBytes();
    }
    // All eight bytes are stored, but only the complete ones are passed.
    const size_t bits = bits_;
    unsigned char* const next = next_;
    next_ += bits / 8;
    bits_ = bits % 8;
    StoreBigEndian(next, window_ << (kWindowBits - bits));
  }
  void PutBit(bool bit) { Put(bit, 1); }
  void PutGamma(uint32_t x) {
    const unsigned digits = BitLength(x);
    if (digits > kLongestShortGamma) [[unlikely]] {
      Put(0, digits - 1);
      return Put(x, digits);
    }
    Put(x ? x : 1, 2 * digits - 1);
  }
  void PutDelta(uint32_t x) { Put(DeltaCode(x), DeltaLength(x)); }

  // Pads the last byte with zeros.
  void FlushByte();
  // Writes the buffer's bytes to the file.
  void Flush();

  // A unit is one coded item. Unless it outgrows the buffer it never reaches the file, and lies
  // whole at the start of the buffer when it ends.
  void StartUnit();
  void EndUnit();
  bool UnitSpilled() const { return unitWritten_ > 0; }
  size_t UnitLength() const { return unitWritten_ + (next_ - buffer_); }

  // Brings the window up to at least 56 bits if the buffer has them. Reading is right without
  // this, but fast only with it: call it once for as many codes as usually fit.
  void TopUp() {
    if (end_ - next_ < kWindowBytes) [[unlikely]] {
      return TopUpFromLastBytes();
    }
    // The bits that land beyond the count are the stream's next ones, so it does no harm that the
    // next top-up lays them down again.
    window_ |= LoadBigEndian<uint64_t>(next_) >> bits_;
    next_ += (kLastBit - bits_) / 8;
    bits_ |= kWindowBits - 8;
  }

  // n is from 1 to 32.
  uint32_t Get(size_t n) {
    if (n > bits_ && !Need(n)) [[unlikely]] {
      return 0;
    }
    const uint64_t value = window_ >> (kWindowBits - n);
    Drop(n);
    return static_cast<uint32_t>(value);
  }
  bool GetBit() { return Get(1); }
  uint32_t GetGamma() {
    // Nearly every gamma code is a count of 1, and a predicted branch takes no time to decode it.
    if (window_ >= kTopBit && bits_ > 0) [[likely]] {
      Drop(1);
      return 1;
    }
    const size_t length = 2 * std::countl_zero(window_ | 1) + 1;
    if (length > bits_) [[unlikely]] {
      return GetGammaInPieces();
    }
    const uint64_t value = window_ >> (kWindowBits - length);
    Drop(length);
    return static_cast<uint32_t>(value);
  }
  uint32_t GetDelta() {
    // Each code waits for the length of the one before, so that is worked out in the fewest steps.
    const uint64_t stopped = window_ | uint64_t{1} << kMaxDigits;  // keeps the shift in range
    const size_t firstOne = std::countl_zero(stopped) ^ kLastBit;
    const size_t afterGamma = 2 * firstOne - kLastBit;
    const size_t lead = kLastBit - afterGamma;
    const size_t digits = stopped >> afterGamma;
    if (digits > kMaxDigits || lead + digits > bits_) [[unlikely]] {
      return GetDeltaInPieces();
    }
    const uint64_t value = (window_ << lead | kTopBit) >> (kWindowBits - digits);
    Drop(lead + digits);
    return static_cast<uint32_t>(value);
  }

  // Where a reader stands, in bits from the start of its file or its bytes.
  uint64_t BitPosition() const { return (bufferPosition_ + (next_ - buffer_)) * 8 - bits_; }
  // Touches the file only for a place outside the buffer.
  void SeekToBit(uint64_t position);

 private:
  static constexpr size_t kWindowBits = 64;
  static constexpr ptrdiff_t kWindowBytes = kWindowBits / 8;
  static constexpr size_t kLastBit = kWindowBits - 1;
  static constexpr uint64_t kTopBit = uint64_t{1} << kLastBit;
  static constexpr size_t kMaxDigits = 32;
  static constexpr unsigned kLongestShortGamma = 28;  // digits of a code that one Put can write

  void Drop(size_t n) {
    window_ <<= n;
    bits_ -= n;
  }
  void EmitBytes();
  void TopUpFromLastBytes();
  bool Need(size_t n);
  bool Fill(uint64_t filePosition);
  bool FailToRead();
  uint32_t GetGammaInPieces();
  uint32_t GetDeltaInPieces();

  // None of the state that codes change is a uint32_t, so the compiler knows that a decoder's
  // stores leave it alone.
  uint64_t window_ = 0;  // a writer's last bits at the bottom; a reader's next bits at the top
  size_t bits_ = 0;      // how many of them count
  unsigned char* next_ = nullptr;
  unsigned char* end_ = nullptr;  // of the room to write in, or of the bytes to read
  unsigned char* buffer_ = nullptr;
  size_t size_ = 0;
  FileClassT* file_ = nullptr;
  uint64_t bufferPosition_ = 0;  // of the buffer's first byte in the file
  uint64_t fileEnd_ = 0;
  size_t unitWritten_ = 0;
  bool failed_ = false;
};

// Takes a BioT's place under a coder, to measure what it would write.
struct BitCounterT {
  uint32_t bits = 0;

  void Put(uint64_t, size_t n) { bits += n; }
  void PutBit(bool) { ++bits; }
  void PutGamma(uint32_t x) { bits += GammaLength(x); }
  void PutDelta(uint32_t x) { bits += DeltaLength(x); }
};

// The stream's operations, one at a time. A bool says whether the stream is still sound; after one
// of the four reads, ask the stream.
ZARN_API void BIO_Start(BioT* stream, unsigned char* buffer, unsigned long size, FileClassT* file);
ZARN_API bool BIO_PutBit(BioT* stream, bool bit);
ZARN_API bool BIO_PutBinary(BioT* stream, uint32_t value, unsigned n);
ZARN_API bool BIO_PutGamma(BioT* stream, uint32_t x);
ZARN_API bool BIO_PutDelta(BioT* stream, uint32_t x);
ZARN_API bool BIO_FlushByte(BioT* stream);
ZARN_API bool BIO_Flush(BioT* stream);
ZARN_API bool BIO_EndUnit(BioT* stream);
ZARN_API void BIO_StartUnit(BioT* stream);
ZARN_API bool BIO_GetBit(BioT* stream);
ZARN_API uint32_t BIO_GetBinary(BioT* stream, unsigned n);
ZARN_API uint32_t BIO_GetGamma(BioT* stream);
ZARN_API uint32_t BIO_GetDelta(BioT* stream);
ZARN_API bool BIO_SkipBits(BioT* stream, unsigned long n);
ZARN_API bool BIO_SeekToByte(BioT* stream, const unsigned long& byteOffset);

// Sets n to floor(log2 x), or to 0 for 0.
ZARN_API void BinaryLength2(const BioT* stream, unsigned long x, unsigned long& n);
extern ZARN_API const std::array<uint32_t, 256> FloorLog2Table;
