// Entering an operator's inputs, and copying one.
#include "query/processor.h"

namespace {

constexpr long kNotEntered = 0;
constexpr long kEntered = 1;
constexpr long kBatchEntered = 100;

}  // namespace

QueryProcessorT::QueryProcessorT(unsigned long, const ZarnRecordDeleterT* deleter,
                                 unsigned long recordBase)
    : live_{deleter, Clamp32(recordBase)} {}

// Forgets the inputs without deleting them. The tournament has to go as well, since ProcessCopy
// takes its top instead of the first input whenever there is one.
void QueryProcessorT::InitHeap() {
  inputs_.clear();
  tournament_.reset();
  vectorHeap_.clear();
}

long QueryProcessorT::HeapInsertInitialKey(QueryVectorBaseT* vector) {
  if (inputs_.size() == kMaxOperands) return kNotEntered;
  inputs_.push_back(vector);
  // Only input 1024 itself gives 100; the ones after it give 1 again, until input 2049 is refused.
  return inputs_.size() == kOperandBatch ? kBatchEntered : kEntered;
}

long QueryProcessorT::ProcessVector(QueryVectorBaseT* vector, long* status) {
  const long result = HeapInsertInitialKey(vector);
  if (result == kBatchEntered) *status = kFull;
  return result;
}

void QueryProcessorT::CopyAll(UncompressedQueryVectorT* out, QueryVectorBaseT* in, long* status) {
  if (out) CopyLiveHits(*out, in, live_, 0, status);
}

QueryVectorBaseT* QueryProcessorT::ProcessCopy(long* status) {
  // Held by an owner until the end, so a copy that fails halfway is deleted and the caller gets
  // null.
  auto result = MakeResult(status);
  CopyAll(result.get(), tournament_ ? GetSmallestVector() : Input(0), status);
  HeapDeleteLastKey();
  return *status < 0 ? nullptr : result.release();
}
