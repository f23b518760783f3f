/*
 * Reads a base file as raw bytes, so that tests can check or alter the layout without relying on
 * the code that wrote it. The header is stored twice: fields are read from the first copy and set
 * in both, and changes reach the file only through Save. The layout check walks the partitions
 * from the start of the data and compares the header with where they really end.
 */
#pragma once

#include <cstdint>
#include <string>

#include "storage/bytes.h"
#include "support/scratch.h"

// A base file as plain bytes, read without the library.
struct StoredT {
  // The areas adjoin: 4100 + 240 = 4340, and 4340 + 240 = 4580, where the data starts.
  static constexpr size_t kMagic = 4096, kFirstCopy = 4100, kSecondCopy = 4340, kDataStart = 4580;
  static constexpr size_t kCopySize = 240, kLocationSize = 256, kPartitionHeaderSize = 650;

  // Where the header's fields lie in a copy. Of an offset, its lower half.
  enum FieldT {
    kStamp = 0,
    kCount = 4,
    kFirst = 12,
    kLast = 20,
    kDataEnd = 28,
    kBlock = 36,
    kBlockEnd = 44,
    kDeleted = 48,
    kState = 52,
    kMode = 56,
    kCreated = 60,
    kModified = 64,
    kFlags = 68,
    kDataSize = 228,
    kIDSize = 232,
    kClosingStamp = 236,
  };

  explicit StoredT(const std::string& file) : path(file), bytes(ReadWholeFile(file)) {}
  void Save() const { WriteWholeFile(path, bytes); }

  uint32_t Word(size_t at) const { return LoadBigEndian<uint32_t>(AsBytes(&bytes.at(at))); }
  void SetWord(size_t at, uint32_t value) {
    StoreBigEndian(reinterpret_cast<unsigned char*>(&bytes.at(at)), value);
  }

  uint32_t operator[](FieldT field) const { return Word(kFirstCopy + field); }
  void Set(FieldT field, uint32_t value) {
    for (const size_t copy : {kFirstCopy, kSecondCopy}) SetWord(copy + field, value);
  }

  // The length is the last word of the partition's own header, at start + 646.
  uint32_t PartitionLength(size_t start) const { return Word(start + kPartitionHeaderSize - 4); }
  // Ends at the first zero byte of the 256-byte entry.
  std::string Location(size_t n) const { return &bytes.at(kDataStart + n * kLocationSize); }
  std::string DeletedBlock() const {
    // Three words come before the list, then one for each deleted record.
    return Hex(bytes.substr((*this)[kBlock], 12 + 4 * (*this)[kDeleted]));
  }

  std::string path;
  std::string bytes;
};

// What every finished change leaves: the data without gaps, then the deleted-record block.
inline void ExpectTidyLayout(const std::string& path) {
  const StoredT file(path);
  using enum StoredT::FieldT;
  const uint32_t count = file[kCount];
  EXPECT_EQ(file.bytes.substr(StoredT::kFirstCopy, StoredT::kCopySize),
            file.bytes.substr(StoredT::kSecondCopy, StoredT::kCopySize));
  EXPECT_EQ(file[kState], count == 0 ? 2u : 1u);
  uint32_t last = 0, end = StoredT::kDataStart;
  const bool distributed = file[kFlags] & kDistributedIndexFlag;
  for (uint32_t i = 0; i < count; ++i) {
    // Stays 0 for a distributed index, whose base file holds only locations, so that both
    // partition offsets are expected to be 0.
    if (!distributed) last = end;
    end += distributed ? StoredT::kLocationSize : file.PartitionLength(end);
  }
  EXPECT_EQ(file[kFirst], last == 0 ? 0 : StoredT::kDataStart);
  EXPECT_EQ(file[kLast], last);
  EXPECT_EQ(file[kDataEnd], count == 0 ? 0 : end);
  // Asserted because the checks below read the block at this offset.
  ASSERT_EQ(file[kBlock], end);
  EXPECT_EQ(file.Word(end), 0xAB12CD34);
  EXPECT_EQ(file.Word(end + 8), file[kDeleted]);
  EXPECT_EQ(file[kBlockEnd], end + 4 * (3 + file[kDeleted]));
}
