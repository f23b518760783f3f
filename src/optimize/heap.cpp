// The heap that yields the partitions' readers in the order of their keys.
#include <algorithm>
#include <cstdio>

#include "optimize/optimize.h"

namespace {

bool ComesLater(const PartitionReaderT* a, const PartitionReaderT* b) { return *a > *b; }

}  // namespace

int IndexOptimizerT::pstrcmp(const void* a, const void* b) { return ::pstrcmp(a, b); }

int IndexOptimizerT::IndexReaderCompare(const PartitionReaderT* a, const PartitionReaderT* b) {
  return (*a > *b) - (*a < *b);
}

bool IndexOptimizerT::Insert(PartitionReaderT* reader) {
  if (readerHeap_.size() == kMaxPartitions) return false;
  readerHeap_.push_back(reader);
  std::push_heap(readerHeap_.begin(), readerHeap_.end(), ComesLater);
  return true;
}

PartitionReaderT* IndexOptimizerT::DeleteMin() {
  if (readerHeap_.empty()) return nullptr;
  std::pop_heap(readerHeap_.begin(), readerHeap_.end(), ComesLater);
  PartitionReaderT* const first = readerHeap_.back();
  readerHeap_.pop_back();
  return first;
}

void IndexOptimizerT::PrintHeap() const {
  std::printf("\n************************");
  for (const PartitionReaderT* reader : readerHeap_) PrintPString(reader->currentKey);
}
