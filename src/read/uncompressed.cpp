// Filling a vector, and its spill file. Walking it is in uncompressedwalk.cpp.
#include "read/uncompressed.h"

#include <algorithm>

namespace {

constexpr unsigned long kSpillBufferSize = 8192;

// Most results are small. With a whole block for each, the allocator returns memory to the system
// and fetches it again for every partition, which can double the time of a query.
constexpr uint32_t kFirstSlots = 512;

}  // namespace

// The constructor reports failure only through the status, so this is where a half-made vector
// gets deleted. The move is needed because the conditional makes a new pointer, and a named
// unique_ptr cannot be copied.
std::unique_ptr<UncompressedQueryVectorT> MakeResult(long* status, unsigned long blockBytes) {
  auto result = std::make_unique<UncompressedQueryVectorT>(blockBytes, status);
  return *status < 0 ? nullptr : std::move(result);
}

// The base constructor sets the status to kOk first, so only a failed Allocate changes it. With
// hits of 16 bytes, 102400 bytes give 6400 slots and 100 bytes give 6. At least one slot is kept,
// because stepping from block to block by a capacity of 0 would get nowhere.
UncompressedQueryVectorT::UncompressedQueryVectorT(unsigned long blockBytes, long* status)
    : QueryVectorBaseT(status),
      blockCapacity_(std::max<uint32_t>(Clamp32(blockBytes) / sizeof(TermInstanceT), 1)) {
  kind = kUncompressedVectorKind;
  if (!Allocate(std::min(blockCapacity_, kFirstSlots), status)) failure_ = kOutOfMemory;
}

// The slots are left uninitialised, so those never used cost nothing.
bool UncompressedQueryVectorT::Allocate(uint32_t slots, long* status) {
  std::unique_ptr<TermInstanceT[]> block(new (std::nothrow) TermInstanceT[slots]);
  if (!block) return Failure(status, kOutOfMemory);
  // Before the first hit both pointers refer to currentHit, not to the block, and must stay there.
  // Afterwards they are rebased while the old block still exists, because the move below frees it.
  if (numStoredHits > 0) {
    std::copy_n(block_.get(), numStoredHits, block.get());
    current = block.get() + (current - block_.get());
    handEnd = block.get() + (handEnd - block_.get());
  }
  block_ = std::move(block);
  slots_ = slots;
  return true;
}

UncompressedQueryVectorT::~UncompressedQueryVectorT() = default;

void UncompressedQueryVectorT::SetRankedVectorFlag() { ranked = 1; }

void UncompressedQueryVectorT::AddInstance(const TermInstanceT* hit, long* status) {
  *status = kOk;
  AddHits({hit, 1}, 0, status);
}

void UncompressedQueryVectorT::Append(QueryVectorBaseT* source, unsigned long recordOffset,
                                      long* status) {
  *status = kOk;
  if (!source) return;
  // A vector cannot be its own source: its end would recede with each hit added, and growing the
  // block would free the hits being read.
  if (source == this || !Fits32(recordOffset)) return Fail(status, kGeneralFailure);
  source->Rewind(status);
  // An empty source still has currentHit at hand, which TakeRest would pass on as if it were a
  // hit.
  if (source->listInfo.entryCount == 0) return;
  // AddHits and TakeRest share one status, so a failed add ends the loop, and so does a failed
  // Rewind before it begins.
  source->TakeRest(status, [&](auto hits) { AddHits(hits, recordOffset, status); });
}

void UncompressedQueryVectorT::AddHits(std::span<const TermInstanceT> hits, uint32_t recordOffset,
                                       long* status) {
  if (failure_ < 0) return Fail(status, failure_);
  // The block grows once, straight to full size. With 512 of 6400 slots and 500 hits stored, 12
  // more still fit, but 13 cause the move.
  const bool outgrown = slots_ < blockCapacity_ && numStoredHits + hits.size() > slots_;
  if (outgrown && !Allocate(blockCapacity_, status)) return;
  while (!hits.empty()) {
    const uint32_t used = HitsInBlock();
    // There is room only when the block in memory is the last one and is not yet full. An earlier
    // block, loaded by a walk, counts as full.
    if (used < blockCapacity_) {
      const size_t n = std::min<size_t>(hits.size(), blockCapacity_ - used);
      Store(hits.first(n), recordOffset, &block_[used]);
      hits = hits.subspan(n);
      blockDirty_ = true;
      if (current == &currentHit) current = block_.get();
      // While filling, one slot is at hand, so NextHit leaves its fast path and finds the end.
      // During a walk the run is extended to take in the new hits.
      handEnd = block_.get() + (filling_ ? 1 : used + n);
    } else if (!WriteBlockBack(status)) {
      return;
    } else if (filling_) {
      // HitsInBlock now gives 0, so the next pass fills the same memory from slot 0.
      blockBase_ += blockCapacity_;
    } else {
      // The block is the walk's, so the hit goes straight to the file.
      TermInstanceT hit;
      Store(hits.first(1), recordOffset, &hit);
      hits = hits.subspan(1);
      // Store has already counted the hit, so its index is one less than the total.
      if (!Spill(numStoredHits - 1, {&hit, 1}, status)) return;
    }
  }
}

// Counts without a branch, because whether a hit begins a record cannot be predicted.
void UncompressedQueryVectorT::Store(std::span<const TermInstanceT> hits, uint32_t recordOffset,
                                     TermInstanceT* slots) {
  uint32_t records = numRecords;
  uint32_t distinctHits = numHits;
  uint32_t lastRecord = lastAddedRecord;
  uint32_t lastPosition = lastAddedPosition;
  for (const TermInstanceT& hit : hits) {
    const uint32_t record = hit.record + recordOffset;
    const uint32_t position = hit.position;
    *slots = hit;
    slots++->record = record;
    // Starting empty, (3,5), (3,5), (4,2) give 2 records, 2 distinct hits and 3 stored ones.
    // Records and positions must start from 1, since 0 never exceeds the initial last values.
    const uint32_t newRecord = record > lastRecord;
    records += newRecord;
    lastRecord = std::max(lastRecord, record);
    // A new record makes the mask 0 and clears the last position; otherwise the mask is all ones
    // and keeps it.
    lastPosition &= newRecord - 1;
    distinctHits += position > lastPosition;
    lastPosition = std::max(lastPosition, position);
  }
  numRecords = records;
  numHits = distinctHits;
  lastAddedRecord = lastRecord;
  lastAddedPosition = lastPosition;
  listInfo.entryCount = numStoredHits += hits.size();
}

uint32_t UncompressedQueryVectorT::HitsInBlock() const {
  return std::min(numStoredHits - blockBase_, blockCapacity_);
}

bool UncompressedQueryVectorT::Spill(uint32_t firstHit, std::span<const TermInstanceT> hits,
                                     long* status) {
  // A file that cannot be created does not break the vector: the block stays in memory, still
  // dirty, and a later call tries again. A failed seek or write is final.
  if (!spillFile_ && !spillFile_.Create(kSpillBufferSize)) return Failure(status, kOpenFailed);
  if (!spillFile_->Seek(firstHit * sizeof(TermInstanceT))) return BreakDown(kSeekFailed, status);
  return spillFile_->Write(hits.data(), hits.size_bytes()) || BreakDown(kWriteFailed, status);
}

bool UncompressedQueryVectorT::WriteBlockBack(long* status) {
  if (blockDirty_ && !Spill(blockBase_, {block_.get(), HitsInBlock()}, status)) return false;
  blockDirty_ = false;
  return true;
}

bool UncompressedQueryVectorT::LoadBlock(uint32_t blockBase, long* status) {
  if (failure_ < 0) return Failure(status, failure_);
  // A vector that fits in one block returns here and never needs a file. Any other base means that
  // hits have been spilled, so the file exists below.
  if (blockBase == blockBase_) return true;
  if (!WriteBlockBack(status)) return false;
  if (!spillFile_->Flush()) return BreakDown(kWriteFailed, status);
  if (!spillFile_->Seek(blockBase * sizeof(TermInstanceT))) return BreakDown(kSeekFailed, status);
  // The base must change before the read, because HitsInBlock depends on it. Of 15000 hits in
  // blocks of 6400, the one at 12800 holds only 2200.
  blockBase_ = blockBase;
  return spillFile_->Read(block_.get(), HitsInBlock() * sizeof(TermInstanceT)) ||
         BreakDown(kReadFailed, status);
}

// The block's content can no longer be relied on. Leaving a single slot at hand keeps the pointers
// valid and sends the next NextHit past its fast path to the failure_ test.
bool UncompressedQueryVectorT::BreakDown(long code, long* status) {
  failure_ = code;
  current = block_.get();
  handEnd = current + 1;
  return Failure(status, code);
}
