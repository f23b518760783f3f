// The bit stream as plain functions, for hosts. The library's own coders inline its methods.
#include "storage/bitstream.h"

constexpr std::array<uint32_t, 256> FloorLog2Table = [] {
  std::array<uint32_t, 256> table{};
  // BitLength counts 0 as one digit, so entry 0 is 0 rather than a wrapped value; entry 200 is 7.
  for (uint32_t i = 0; i < table.size(); ++i) table[i] = BitLength(i) - 1;
  return table;
}();

void BinaryLength2(const BioT*, unsigned long x, unsigned long& n) {
  n = BitLength(Clamp32(x)) - 1;
}

void BIO_Start(BioT* stream, unsigned char* buffer, unsigned long size, FileClassT* file) {
  stream->Start(buffer, size, file);
}

bool BIO_PutBit(BioT* stream, bool bit) { return BIO_PutBinary(stream, bit, 1); }

bool BIO_PutBinary(BioT* stream, uint32_t value, unsigned n) {
  if (n > 32) return false;
  // Put ors the value into its window, so surplus digits would spoil bits written earlier: 13 in 3
  // bits is cut to 5. For n = 0 the shift by 32 would be undefined, so nothing is written.
  if (n > 0) stream->Put(value & UINT32_MAX >> (32 - n), n);
  return stream->Ok();
}

bool BIO_PutGamma(BioT* stream, uint32_t x) {
  // Failure sticks in the stream, so a false result may stem from an earlier call.
  stream->PutGamma(x);
  return stream->Ok();
}

bool BIO_PutDelta(BioT* stream, uint32_t x) {
  stream->PutDelta(x);
  return stream->Ok();
}

bool BIO_FlushByte(BioT* stream) {
  stream->FlushByte();
  return stream->Ok();
}

bool BIO_Flush(BioT* stream) {
  stream->Flush();
  return stream->Ok();
}

bool BIO_EndUnit(BioT* stream) {
  stream->EndUnit();
  return stream->Ok();
}

void BIO_StartUnit(BioT* stream) { stream->StartUnit(); }

bool BIO_GetBit(BioT* stream) { return stream->GetBit(); }
// A width outside 1 to 32 gives 0 and leaves the stream where it is.
uint32_t BIO_GetBinary(BioT* stream, unsigned n) { return n > 0 && n <= 32 ? stream->Get(n) : 0; }
uint32_t BIO_GetGamma(BioT* stream) { return stream->GetGamma(); }
uint32_t BIO_GetDelta(BioT* stream) { return stream->GetDelta(); }

bool BIO_SkipBits(BioT* stream, unsigned long n) {
  // BitPosition leaves out bits that are loaded but not yet read, so the skip counts from the next
  // unread bit.
  stream->SeekToBit(stream->BitPosition() + Clamp32(n));
  return stream->Ok();
}

bool BIO_SeekToByte(BioT* stream, const unsigned long& byteOffset) {
  // Widened before the multiplication, because from byte 536870912 on the bit position no longer
  // fits in 32 bits.
  stream->SeekToBit(uint64_t{Clamp32(byteOffset)} * 8);
  return stream->Ok();
}
