// The order of partition readers, and their operations that only hosts call.
#include "read/reader.h"
#include "storage/pstring.h"

namespace {

// Reading a dictionary ahead pays only when its pages lie close behind the header.
constexpr uint32_t kNearbyBytes = 65535;

// A reader that stands on no key comes first.
int Order(const PartitionReaderT& a, const PartitionReaderT& b) {
  static constexpr unsigned char kNoKey[] = {0};
  const int order =
      pstrcmp(a.currentKey ? a.currentKey : kNoKey, b.currentKey ? b.currentKey : kNoKey);
  if (order != 0) return order;
  return (a.partitionNumber > b.partitionNumber) - (a.partitionNumber < b.partitionNumber);
}

}  // namespace

void PartitionReaderT::OpenPartition(FileClassT* file, long* status) {
  ReadHeader(file, status);
  if (*status < 0) return;
  if (dictionary_.PageDataStart() - (partitionBase + kPartitionHeaderSize) < kNearbyBytes) {
    dictionaryLoaded_ = dictionary_.FastLoadTreeInfo();
  }
}

// Partitions are merged by IndexOptimizerT; a single one has nothing to improve.
void PartitionReaderT::Optimize(long*) {}

int PartitionReaderT::PStrCmpH(const void* a, const void* b) const { return pstrcmp(a, b); }

int PartitionReaderT::TStrCmp(const unsigned char* a, const unsigned char* b) const {
  for (; *a == *b && *a != ' ' && *a != '\0'; ++a) ++b;
  return *a - *b;
}

int PartitionReaderT::operator<(const PartitionReaderT& other) const {
  return Order(*this, other) < 0;
}

int PartitionReaderT::operator>(const PartitionReaderT& other) const {
  return Order(*this, other) > 0;
}
