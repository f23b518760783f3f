#pragma once

#include <cstdint>

#include "storage/options.h"

class FileClassT;
class ReadBTreeT;
class WriteBTreeT;

constexpr uint32_t kPartitionHeaderMagic = 0x2A4F8399;
constexpr uint32_t kPartitionHeaderSize = 650;

// What a partition begins with. The dictionary's own header lies inside it. Every start counts from
// the header's first byte, and is 0 for a section that the partition lacks.
struct PartitionHeader {
  uint16_t indexType = 0;
  uint16_t hasWords = 0;
  uint32_t postingsStart = 0;
  uint32_t postingsLength = 0;
  uint32_t wordCount = 0;  // keys in the dictionary
  uint16_t hasWeights = 0;
  uint32_t docWeightListStart = 0;
  uint32_t docWeightListLength = 0;
  uint32_t weightTableStart = 0;
  uint32_t weightTableLength = 0;
  float minimumDocWeight = 0;
  float maximumDocWeight = 0;
  float docWeightStep = 0;
  uint32_t wordCountTableStart = 0;
  uint32_t partitionRecords = 0;
  uint32_t recordDataPointerStart = 0;
  uint32_t recordDataStart = 0;
  uint32_t fixedRecordDataSize = 0;
  uint32_t recordIDPointerStart = 0;
  uint32_t recordIDStart = 0;
  uint32_t fixedRecordIDSize = 0;
  IndexOptionBlock optionBlock;
  uint32_t partitionEnd = 0;  // the partition's length

  // Each works at the file's position and leaves it behind the header.
  bool Read(FileClassT& file, ReadBTreeT& dictionary);
  bool WriteBlank(FileClassT& file, WriteBTreeT& dictionary) const;
  bool WriteFull(FileClassT& file, WriteBTreeT& dictionary) const;

  // Whether the mode is known and every section that the header promises lies in the partition.
  bool IsSound() const;
};

// The ratio of one step of the weights' logarithmic scale, as the header stores it.
float DocWeightStep(float minimum, float maximum);
