#pragma once

#include <vector>

#include "query/processor.h"
#include "read/reader.h"

// The union of the many keys that one term stands for, in bounded memory.
class UnionT {
 public:
  explicit UnionT(PartitionReaderT& reader);

  // The key that the reader stands on. False with a negative status on failure.
  bool AddCurrentKey(long* status);

  // The hits of all, without deleted records, rewound.
  QueryVectorBaseT* Finish(long* status);

 private:
  bool MergeFrom(size_t first, long* status);

  PartitionReaderT& reader_;
  QueryProcessorT processor_;
  std::vector<OwnedVectorT> vectors_;  // merged batches, then the keys of the batch being gathered
  size_t mergedBatches_ = 0;
};
