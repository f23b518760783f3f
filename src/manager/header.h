#pragma once

#include <array>
#include <cstdint>

#include "storage/options.h"

class FileClassT;

// A base file is a lead-in of blanks, the header block, the index's data and the deleted-record
// block. The header block is a magic word and two copies of the header. The data is the partitions,
// back to back, or in a distributed index a table of their locations.
constexpr uint32_t kHeaderPosition = 4096;
constexpr uint32_t kHeaderSize = 240;
constexpr uint32_t kHeaderBlockSize = sizeof(uint32_t) + 2 * kHeaderSize;
constexpr uint32_t kMaxPartitions = 2048;

// The magic word gives the size of a location record.
constexpr uint32_t kIndexHeaderMagic1 = 0xD8BE8174;
constexpr uint32_t kIndexHeaderMagic2 = 0xADEAFCAB;
constexpr uint32_t kLocationSize1 = 256;
constexpr uint32_t kLocationSize2 = 2048;

constexpr uint32_t LocationSizeOf(uint32_t magic) {
  return magic == kIndexHeaderMagic2 ? kLocationSize2 : kLocationSize1;
}

enum IndexStateT : uint32_t {
  kNormalState = 1,
  kNewState = 2,        // no partition yet
  kAddingState = 3,     // a session has been started; nothing acts on this
  kDisplacedState = 4,  // only in the middle of a change; see BaseFileT
};

struct IndexHeaderInfoT {
  uint32_t stamp = 0;
  uint32_t partitionCount = 0;
  uint32_t firstPartitionOffset = 0;  // both 0 in a distributed index
  uint32_t lastPartitionOffset = 0;
  uint32_t endOfPartitionData = 0;  // in a distributed index, of the table of locations
  uint32_t deletedBlockOffset = 0;
  uint32_t endOfDeletedBlock = 0;
  uint32_t deletedCount = 0;
  uint32_t state = kNewState;
  uint32_t indexType = 0;
  uint32_t created = 0;
  uint32_t modified = 0;
  IndexOptionBlock optionBlock;
  uint32_t fixedRecordDataSize = 0;
  uint32_t fixedRecordIDSize = 0;
  uint32_t closingStamp = 0;

  // One copy, at the file's position.
  bool Read(FileClassT& file);
  // The whole block in memory, so that it can reach the disk in one write.
  std::array<unsigned char, kHeaderBlockSize> Encode(uint32_t magic) const;

  bool IsTorn() const { return stamp != closingStamp; }
  bool IsDistributed() const { return optionBlock.Has(kDistributedIndexFlag); }

  // Where the data that begins at `dataStart` ends, and the deleted-record block begins.
  uint64_t DataEnd(uint32_t dataStart, uint32_t magic) const;
  // The bytes of that block that are in use. An empty block is never read, so none of its are.
  uint64_t DeletedBytesInUse() const;
};

// Calendar seconds, as headers store them.
uint32_t CurrentTime();
