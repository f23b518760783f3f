#include "query/union.h"

#include "query/state.h"

namespace {

// Merging every batch into all that came before would copy the early hits once for each batch.
constexpr size_t kMaxMergedBatches = 16;

}  // namespace

UnionT::UnionT(PartitionReaderT& reader)
    : reader_(reader),
      processor_(reader.header.partitionRecords, reader.Query().recordDeleter, reader.recordBase) {}

bool UnionT::AddCurrentKey(long* status) {
  if (!reader_.DecodeWordInformation()) return Failure(status, kReadFailed);
  OwnedVectorT vector(reader_.GetCurrentQueryVector(status));
  if (!vector) return false;
  vectors_.push_back(std::move(vector));
  if (vectors_.size() < kOperandBatch) return true;
  return MergeFrom(mergedBatches_ < kMaxMergedBatches ? mergedBatches_ : 0, status);
}

// Puts the union of the vectors from `first` on in their place.
bool UnionT::MergeFrom(size_t first, long* status) {
  processor_.InitHeap();
  for (const OwnedVectorT& vector : std::span(vectors_).subspan(first)) {
    processor_.HeapInsertInitialKey(vector.get());
  }
  vectors_[first].reset(Rewound(processor_.ProcessOr(status), status));
  vectors_.resize(mergedBatches_ = first + 1);
  return *status >= 0;
}

QueryVectorBaseT* UnionT::Finish(long* status) {
  if (*status < 0) return nullptr;
  if (vectors_.empty()) return MakeResult(status, kEmptyBlockBytes).release();
  MergeFrom(0, status);
  return vectors_.front().release();
}
