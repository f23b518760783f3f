// Choosing the partitions that are worth merging.
#include "manager/policy.h"

#include <algorithm>
#include <array>
#include <span>

#include "manager/manager.h"

namespace {

constexpr uint32_t kKiB = 1024;
constexpr uint32_t kMiB = 1024 * kKiB;
constexpr uint32_t kGiB = 1024 * kMiB;

// Of equally long runs, the one that fits the smallest limit is the cheapest to merge.
constexpr uint32_t kLittleLimits[] = {128 * kKiB, 256 * kKiB, 512 * kKiB, kMiB,
                                      4 * kMiB,   16 * kMiB,  64 * kMiB};
constexpr uint32_t kBigLimits[] = {256 * kMiB + 20, kGiB, 2 * kGiB};

// A partition is rewritten alone once more than one in this many of its records is deleted.
constexpr uint32_t kDeletedShare = 10;

constexpr uint32_t kEndlessSpan = UINT32_MAX;
constexpr uint32_t kMaxHalfSpan = 0x3FF80000;

uint32_t ExtendSpan(uint64_t span, uint32_t length) {
  return span / 2 + length / 2 > kMaxHalfSpan ? kEndlessSpan : span + length;
}

// The lengths of all runs of partitions.
class SpansT {
 public:
  explicit SpansT(ReadersT readers) : count_(static_cast<int>(readers.size())) {
    for (int i = 0; i < count_; ++i) starts_[i + 1] = starts_[i] + readers[i]->header.partitionEnd;
  }

  // Replaces `best` by any longer run within a limit: the smallest limit first, then the newest
  // run. Whatever fits still does when shortened, so a start need only try for one more than the
  // best.
  void Improve(OptimizationBoundsT& best, std::span<const uint32_t> limits) const {
    for (const uint32_t limit : limits) {
      for (int first = count_ - 1; first >= 0; --first) {
        for (int last = first + best.count; last < count_ && Length(first, last) <= limit; ++last) {
          best.spanLength = Length(first, last);
          best.first = first;
          best.last = last;
          best.count = last - first + 1;
        }
      }
    }
  }

 private:
  uint32_t Length(int first, int last) const {
    return ExtendSpan(starts_[last] - starts_[first], starts_[last + 1] - starts_[last]);
  }

  const int count_;
  std::array<uint64_t, kMaxPartitions + 1> starts_{};
};

bool HasManyDeleted(const PartitionReaderT& reader, const ZarnRecordDeleterT& deleter) {
  const unsigned long first = reader.recordBase + 1ul;
  const uint32_t records = reader.header.partitionRecords;
  unsigned long deleted;
  deleter.GetDeletedRecordCount(&deleted, first, first + records);
  return deleted > records / kDeletedShare;
}

}  // namespace

OptimizationBoundsT::OptimizationBoundsT() { Reset(); }

void OptimizationBoundsT::Reset() { spanLength = first = last = count = 0; }

void IndexManagerT::GetOptimizationBounds(int* first, int* last, BooleanT big) const {
  *first = *last = 0;
  if (readers.size() < 2) return;
  const SpansT spans(readers);
  OptimizationBoundsT best;
  spans.Improve(best, kLittleLimits);
  if (big || best.count == 0) {
    for (const auto& reader : readers) {
      *first = *last = static_cast<int>(reader->partitionNumber);
      if (HasManyDeleted(*reader, deleter)) return;
    }
    spans.Improve(best, kBigLimits);
  }
  *first = best.count > 0 ? best.first : -1;
  *last = best.count > 0 ? best.last : -1;
}

void IndexManagerT::GetPartitionLength(unsigned long* length, unsigned long* records,
                                       unsigned long partition) const {
  const bool loaded = partition < readers.size();
  *length = loaded ? readers[partition]->header.partitionEnd : 0;
  *records = loaded ? readers[partition]->header.partitionRecords : 0;
}

void IndexManagerT::GetPartitionSpanLength(unsigned long* length, unsigned long* records, int first,
                                           int last) const {
  *length = *records = 0;
  for (int i = std::max(first, 0); i <= last && i < std::ssize(readers); ++i) {
    *length = ExtendSpan(*length, readers[i]->header.partitionEnd);
    if (*length == kEndlessSpan) return;
    *records += readers[i]->header.partitionRecords;
  }
}

BooleanT IndexManagerT::NeedsOptimization(bool big, long* status) const {
  *status = kOk;
  if (!IsRetrieving(status)) return false;
  if (readers.empty()) return Failure(status, kIndexEmpty);
  int first, last;
  GetOptimizationBounds(&first, &last, big);
  return first >= 0;
}

BooleanT IndexManagerT::IndexNeedsLittleOptimization(long* status) {
  return NeedsOptimization(false, status);
}

BooleanT IndexManagerT::IndexNeedsBigOptimization(long* status) {
  return NeedsOptimization(true, status);
}
