/*
 * Tests a bit stream that writes and reads numbers in variable-length codes, through a buffer of
 * any size, to a file or in memory. The expected bits are spelled out as text by separate small
 * functions and then packed into bytes, so the stream is checked against something other than
 * itself. Writing and reading run over the same generated numbers. Further tests cover units that
 * stay in the buffer, skips and seeks, the end of the data, and codes or writes that must fail.
 */
#include "storage/bitstream.h"

#include <random>
#include <vector>

#include "storage/helpers.h"

namespace {

using BitStream = FileFixtureT;

// The codes spelled out as text, one character for each bit.
std::string Binary(uint32_t x) { return x == 1 ? "1" : Binary(x / 2) + (x % 2 ? '1' : '0'); }
// One zero for each binary digit after the first, then the digits: 5 is 101 and becomes 00101.
std::string Gamma(uint32_t x) { return std::string(Binary(x).size() - 1, '0') + Binary(x); }
// The number of digits in gamma code, then the digits without the leading 1, which is implied: 5
// has three digits, so 011 is followed by 01.
std::string Delta(uint32_t x) { return Gamma(Binary(x).size()) + Binary(x).substr(1); }

std::string Packed(const std::string& bits) {
  std::string bytes((bits.size() + 7) / 8, 0);
  // The first bit goes into the highest bit of a byte, and the last byte is filled up with zeros.
  for (size_t i = 0; i < bits.size(); ++i) bytes[i / 8] |= (bits[i] - '0') << (7 - i % 8);
  return bytes;
}

// Numbers of every length, with both ends of each.
std::vector<uint32_t> Numbers() {
  // The fixed seed makes each call give the same numbers in the same order. The reading loop
  // depends on this to expect what the writing loop wrote.
  std::mt19937 random(2);
  std::vector<uint32_t> numbers;
  for (int round = 0; round < 8; ++round) {
    for (int digits = 1; digits <= 32; ++digits) {
      const uint32_t least = 1u << (digits - 1);
      // The upper end is added up in this order so that it fits: for 32 digits it is 2^31 + (2^31
      // - 1). With one digit, all three are 1.
      numbers.insert(numbers.end(),
                     {least, least + (least - 1), least + uint32_t(random() % least)});
    }
  }
  std::shuffle(numbers.begin(), numbers.end(), random);
  return numbers;
}

}  // namespace

TEST_F(BitStream, KnownBytes) {
  // The codes of 2 and 3 are 0100 and 0101, together the byte 45. Those of 3 and 5 make nine bits,
  // so a second byte is begun and padded.
  for (auto [a, b, hex] : {std::tuple{2, 3, "45"}, {1, 1, "C0"}, {3, 5, "56 80"}}) {
    unsigned char buffer[100];
    BioT bits;
    BIO_Start(&bits, buffer, sizeof buffer, nullptr);
    ASSERT_TRUE(BIO_PutDelta(&bits, a) && BIO_PutDelta(&bits, b) && BIO_EndUnit(&bits));
    EXPECT_EQ(Hex(AsText(buffer, bits.UnitLength())), hex);
  }
  for (auto [x, log] : {std::pair{0ul, 0ul}, {1, 0}, {255, 7}, {256, 8}, {UINT32_MAX, 31}}) {
    unsigned long n;
    BinaryLength2(nullptr, x, n);
    EXPECT_EQ(n, log);
    // The table is consulted only for values below 256.
    EXPECT_EQ(x < 256 ? FloorLog2Table[x] : log, log);
  }
}

TEST_F(BitStream, CodesSurviveAFileThroughBuffersOfAnySize) {
  for (const size_t size : {1, 7, 8, 9, 200, 4096}) {
    std::vector<unsigned char> buffer(size);
    std::string expected;
    BioT bits;
    BitCounterT counter;
    OpenWith("");
    BIO_Start(&bits, buffer.data(), size, &file);
    for (const uint32_t x : Numbers()) {
      ASSERT_TRUE(BIO_PutGamma(&bits, x) && BIO_PutDelta(&bits, x) && BIO_PutBit(&bits, x & 1) &&
                  BIO_PutBinary(&bits, x, 5));
      counter.PutGamma(x);
      counter.PutDelta(x);
      counter.Put(0, 6);
      // Adding 2 or 32 puts a 1 in front so that leading zeros survive, and that 1 is then
      // dropped: for x = 5, 37 is 100101 and leaves 00101.
      expected += Gamma(x) + Delta(x) + Binary(2 + x % 2)[1] + Binary(32 + x % 32).substr(1);
    }
    // The unfinished byte has to be completed first, so that the flush can send it to the file
    // with the others.
    ASSERT_TRUE(BIO_FlushByte(&bits) && BIO_Flush(&bits));
    ASSERT_EQ(Stored(), Packed(expected)) << size;
    EXPECT_EQ(counter.bits, expected.size());

    ASSERT_TRUE(file.Seek(0));
    BIO_Start(&bits, buffer.data(), size, &file);
    for (const uint32_t x : Numbers()) {
      // Refilling at some numbers and not at others makes the reads start with varying amounts of
      // data at hand. One number can take 111 bits in all.
      if (x % 3 == 0) bits.TopUp();
      ASSERT_EQ(BIO_GetGamma(&bits), x);
      if (x % 5 < 3) bits.TopUp();
      ASSERT_EQ(BIO_GetDelta(&bits), x);
      ASSERT_EQ(BIO_GetBit(&bits), x & 1);
      ASSERT_EQ(BIO_GetBinary(&bits, 5), x % 32);
    }
    EXPECT_TRUE(bits.Ok());
    EXPECT_EQ(bits.BitPosition(), expected.size());
  }
}

TEST_F(BitStream, AUnitReachesTheFileOnlyWhenItOutgrowsTheBuffer) {
  OpenWith("");
  unsigned char buffer[20];
  BioT bits;
  BIO_Start(&bits, buffer, sizeof buffer, &file);
  std::string stored;
  // The lengths fill the buffer exactly, exceed it by one byte, fit easily and exceed it more than
  // twice over.
  for (const size_t length : {20, 21, 3, 45}) {
    const std::string unit = Noise(length);
    BIO_StartUnit(&bits);
    for (const unsigned char byte : unit) BIO_PutBinary(&bits, byte, 8);
    ASSERT_TRUE(BIO_EndUnit(&bits));
    EXPECT_EQ(bits.UnitLength(), length);
    EXPECT_EQ(bits.UnitSpilled(), length > sizeof buffer);
    // A unit that outgrew the buffer is in the file in full once it has ended. One that fitted is
    // only in the buffer, and the next unit replaces it there, so the file never gets it.
    if (bits.UnitSpilled()) {
      stored += unit;
    } else {
      EXPECT_EQ(AsText(buffer, length), unit);
    }
    EXPECT_EQ(Stored(), stored);
  }
}

TEST_F(BitStream, SkipsAndSeeksLandOnTheRightBit) {
  const std::string bytes = Noise(2000);
  OpenWith(bytes);
  unsigned char buffer[32];
  BioT bits;
  BIO_Start(&bits, buffer, sizeof buffer, &file);
  std::mt19937 random(3);
  size_t position = 0;
  for (int step = 0; step < 2000; ++step) {
    if (position > 15000 || step % 5 == 4) {
      // 1970 is 70 more than 1900, so a seek goes 70 to 129 bytes ahead, beyond the 32-byte
      // buffer, and wraps round to the start near the end of the data.
      position = (position / 8 + 1970 + random() % 60) % 1900 * 8;
      ASSERT_TRUE(BIO_SeekToByte(&bits, position / 8));
    } else {
      const size_t n = random() % (step % 2 ? 20 : 600);
      ASSERT_TRUE(BIO_SkipBits(&bits, n));
      position += n;
    }
    const uint32_t around = LoadBigEndian<uint32_t>(AsBytes(&bytes[position / 8]));
    // The left shift drops the bits of the first byte that lie before the position, and the right
    // shift keeps the top 11 of the 32. At most 7 + 11 bits are needed, so four bytes are enough.
    ASSERT_EQ(BIO_GetBinary(&bits, 11), around << position % 8 >> 21) << step;
    position += 11;
  }
}

TEST_F(BitStream, NothingIsReadBeyondTheEnd) {
  OpenWith(std::string(10, '\xFF'));
  unsigned char buffer[8];
  const std::vector<unsigned char> memory(3, 0xFF);
  // The data is all ones, so the first zero must come from beyond the end. A zero that comes while
  // the stream still reports success gives -1.
  const auto bitsUntilFailure = [](BioT& bits) {
    int count = 0;
    for (bits.TopUp(); bits.GetBit(); bits.TopUp()) ++count;
    return bits.Ok() ? -1 : count;
  };
  BioT bits;
  bits.Start(buffer, sizeof buffer, &file);
  EXPECT_EQ(bitsUntilFailure(bits), 80);
  ASSERT_TRUE(file.Seek(2));
  bits.Start(buffer, sizeof buffer, &file, 7);
  // The limit of 7 is an offset in the file, not a length: from byte 2 it leaves 5 bytes, or 40
  // bits.
  EXPECT_EQ(bitsUntilFailure(bits), 40);
  bits.Start(memory.data(), memory.size());
  EXPECT_EQ(bitsUntilFailure(bits), 24);
  bits.Start(buffer, sizeof buffer, &file);
  EXPECT_FALSE(BIO_SeekToByte(&bits, 500));
}

TEST_F(BitStream, ACodeForMoreThan32BitsIsAFailure) {
  // Enough bits follow the codes for 33-digit numbers that these fail for their size, not for want
  // of data.
  const std::string ones(80, '1');
  for (auto [text, read] : {std::pair{std::string(32, '0') + ones, &BioT::GetGamma},
                            {std::string(200, '0'), &BioT::GetGamma},
                            {std::string(200, '0'), &BioT::GetDelta},
                            {Gamma(33) + ones, &BioT::GetDelta},
                            {Gamma(1 << 20) + ones, &BioT::GetDelta}}) {
    const std::string bytes = Packed(text);
    BioT bits;
    bits.Start(AsBytes(bytes.data()), bytes.size());
    bits.TopUp();
    (bits.*read)();
    EXPECT_FALSE(bits.Ok()) << text;
  }
}

TEST_F(BitStream, AWriterFailsWhenItsBytesHaveNowhereToGo) {
  OpenWith("", kReadFile);
  for (FileClassT* target : {&file, static_cast<FileClassT*>(nullptr)}) {
    std::vector<unsigned char> buffer(4);
    BioT bits;
    BIO_Start(&bits, buffer.data(), buffer.size(), target);
    // The 32 bits fill the four bytes exactly, so the failure comes only with the next byte, which
    // needs room.
    EXPECT_TRUE(BIO_PutBinary(&bits, 1, 32));
    EXPECT_FALSE(BIO_PutBinary(&bits, 1, 8));
  }
}
