/*
 * Keeps hits of deleted records out of the vectors that operators build, and hands a vector over
 * only when the status shows no failure.
 */
#include "query/result.h"

#include <algorithm>
#include <utility>

namespace {

void AddLiveHits(UncompressedQueryVectorT& out, std::span<const TermInstanceT> hits,
                 LiveRecordsT live, uint32_t recordOffset, long* status) {
  if (live.All()) return out.AddHits(hits, recordOffset, status);
  const auto isLive = [live](const TermInstanceT& hit) { return live.Holds(hit.record); };
  for (auto next = hits.begin(); next != hits.end() && *status >= 0;) {
    const auto first = std::find_if(next, hits.end(), isLive);
    // Live hits go out in whole runs: records 3, 3, 5, 8 with 5 deleted make two calls, one for
    // both 3s and one for 8.
    next = std::find_if_not(first, hits.end(), isLive);
    out.AddHits({first, next}, recordOffset, status);
  }
}

}  // namespace

void CopyLiveHits(UncompressedQueryVectorT& out, QueryVectorBaseT* in, LiveRecordsT live,
                  uint32_t recordOffset, long* status) {
  if (!in || in->numRecords == 0) return;
  *status = kOk;
  in->TakeRest(status, [&](auto hits) { AddLiveHits(out, hits, live, recordOffset, status); });
}

void ResultT::Flush() {
  // The count returns to 0 even after a failure, so Add can go on writing without running past the
  // batch.
  const size_t count = std::exchange(count_, 0);
  if (*status_ >= 0) AddLiveHits(*vector_, {batch_.data(), count}, live_, 0, status_);
}

UncompressedQueryVectorT* ResultT::Finish() {
  Flush();
  // After a failure the vector stays owned here and is freed with the result.
  return *status_ < 0 ? nullptr : vector_.release();
}

QueryVectorBaseT* Rewound(QueryVectorBaseT* vector, long* status) {
  OwnedVectorT owned(vector);
  if (owned) owned->Rewind(status);
  return *status < 0 ? nullptr : owned.release();
}
