// An optimisation as a whole: its partitions, and the order of its stages.
#include "optimize/optimize.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned long kViewBufferSize = 1024;

// Whether a partition's items of one kind can be copied into the wanted layout without loss.
bool CanCopy(ItemLayoutT wanted, uint32_t wantedSize, ItemLayoutT layout, uint32_t size) {
  if (wanted.variable) return layout.variable && layout.pointerSize > 0;
  return !wanted.fixed || (layout.fixed && size == wantedSize);
}

bool CanMerge(const PartitionHeader& merged, const PartitionHeader& input) {
  return input.indexType == merged.indexType &&
         CanCopy(merged.optionBlock.RecordDataLayout(), merged.fixedRecordDataSize,
                 input.optionBlock.RecordDataLayout(), input.fixedRecordDataSize) &&
         CanCopy(merged.optionBlock.RecordIDLayout(), merged.fixedRecordIDSize,
                 input.optionBlock.RecordIDLayout(), input.fixedRecordIDSize);
}

std::unique_ptr<FileClassT> OpenInput(const char* path, long* status) {
  auto file = std::make_unique<FileClassT>(path ? path : "");
  if (file->Open(kReadFile)) return file;
  Fail(status, kOpenFailed);
  return nullptr;
}

}  // namespace

IndexOptimizerT::IndexOptimizerT() = default;

IndexOptimizerT::~IndexOptimizerT() = default;

void IndexOptimizerT::LoadIndexFile(const char* path, unsigned long offset, unsigned long count,
                                    long* status) {
  for (unsigned long loaded = 0; loaded < count; ++loaded) {
    auto file = loaded == 0
                    ? OpenInput(path, status)
                    : std::make_unique<FileClassT>(inputs_.back().file.get(), kViewBufferSize);
    if (!file) return;
    if (!Load(std::move(file), offset, status)) {
      if (*status == kNotAnIndex) Fail(status, kReadFailed);
      return;
    }
    offset += inputs_.back().reader->header.partitionEnd;
#ifndef NDEBUG
    std::printf("\nNum Index Partitions Loaded :%d", static_cast<int>(inputs_.size()));
#endif
  }
}

void IndexOptimizerT::AddIndexPartition(const char* path, unsigned long offset, long* status) {
  if (auto file = OpenInput(path, status)) Load(std::move(file), offset, status);
}

bool IndexOptimizerT::Load(std::unique_ptr<FileClassT> file, unsigned long offset, long* status) {
  if (inputs_.size() == kMaxPartitions) return Failure(status, kBadParameter);
  if (!file->Seek(offset)) return Failure(status, kSeekFailed);
  InputT input{std::move(file), std::make_unique<PartitionReaderT>(inputs_.size()), nullptr};
  input.reader->ReadHeader(input.file.get(), status);
  if (*status < 0) return false;
  const uint32_t records = input.reader->header.partitionRecords;
  if (records >= UINT32_MAX - totalRecords_) return Failure(status, kReadFailed);
  input.reader->recordBase = totalRecords_;
  inputs_.push_back(std::move(input));
  totalRecords_ += records;
  return true;
}

void IndexOptimizerT::CloseAllPartitions() {
  readerHeap_.clear();
  inputs_.clear();
  totalRecords_ = 0;
}

void IndexOptimizerT::StartOptimizationSession(const IndexOptionBlock* options,
                                               const ZarnRecordDeleterT* deleter,
                                               unsigned long firstRecord, long* status) {
  deleter_ = deleter;
  recordsBefore_ = std::max(Clamp32(firstRecord), 1u) - 1;
  header = {};
  if (options) header.optionBlock = WithPointerWidth(*options);
  if (inputs_.empty()) return;
  const PartitionHeader& first = inputs_.front().reader->header;
  header.indexType = first.indexType;
  header.fixedRecordDataSize = first.fixedRecordDataSize;
  header.fixedRecordIDSize = first.fixedRecordIDSize;
  for (const InputT& input : inputs_) {
    if (!CanMerge(header, input.reader->header)) return Fail(status, kReadFailed);
    if (input.reader->header.hasWords) header.hasWords = 1;
  }
  started_ = true;
}

void IndexOptimizerT::Optimize(long* status) {
  if (!inputs_.empty() && !started_) return Fail(status, kBadParameter);
  started_ = false;
  OptimizePartitionRecordCount();
  if (header.partitionRecords == 0) return Fail(status, kNothingLeft);
  SetUpRecordNumCompressorTable();
  hasData = RunStages(status) && WritePartition(status);
}

bool IndexOptimizerT::RunStages(long* status) {
  const auto run = [&](void (IndexOptimizerT::*stage)(long*)) {
    (this->*stage)(status);
    return *status >= 0;
  };
  const auto wordStages = [&] {
    return run(&IndexOptimizerT::OptimizeWordIndex) &&
           run(&IndexOptimizerT::OptimizeDocumentWeightTable) &&
           run(&IndexOptimizerT::OptimizeWordCounts) &&
           (!header.hasWeights || CompressWeights(status));
  };
  return (!header.hasWords || wordStages()) && run(&IndexOptimizerT::OptimizeRecordIDs) &&
         run(&IndexOptimizerT::OptimizeRecordData);
}

bool IndexOptimizerT::WritePartition(long* status) {
  if (!mergedPartition_.Create()) return Failure(status, kOpenFailed);
  if (WriteBlankHeader(mergedPartition_.Get()) && CopyDataToDataFile(nullptr, 0, status) &&
      WriteFullHeader() && mergedPartition_->Flush()) {
    return true;
  }
  return Failure(status, kReadFailed);
}

FileClassT* IndexOptimizerT::GetOptimizedIndexFile() {
  return hasData ? mergedPartition_.Release() : nullptr;
}
