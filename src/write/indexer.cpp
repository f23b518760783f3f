// A session from its start to its last record. Keys are made in terms.cpp; the end is in
// ending.cpp.
#include "write/indexer.h"

#include <algorithm>

#include "write/compressor.h"
#include "write/docweight.h"
#include "write/runbuilder.h"

namespace {

constexpr unsigned short kHashSlots = 16384;
// The table's size decides where a term is looked for and when a record's words stop counting.
// Another size can therefore change the stored weights.
constexpr unsigned long kWeightTableSize = 2000;
constexpr unsigned long kTableBufferSize = 16384;
// A skip header codes its record plus one.
constexpr uint32_t kMaxRecords = UINT32_MAX - 1;

}  // namespace

IndexerT::IndexerT(long* status)
    : weights_(std::make_unique<DocWeightCalculatorT>(kWeightTableSize, status)),
      compressor_(std::make_unique<IndexCompressorT>()) {}

IndexerT::~IndexerT() {
  // A finished partition that the host has named stays where it is.
  if (ended_ && !finalPath_.empty()) partitionFile_.Keep();
}

void IndexerT::StartTextIndexingSession(const IndexingOptionsT* options, long* status) {
  // records_ is above 0 once a session has begun, and weights_ is null once its work has been
  // dropped, so an object serves for one session only.
  if (records_ > 0 || !weights_ || !IsIndexMode(options->indexType)) {
    return Fail(status, kBadParameter);
  }
  options_ = *options;
  options_.optionBlock = WithPointerWidth(options->optionBlock);
  // Set before Open, so a start that fails cannot be tried again on the same object.
  records_ = 1;
  refusal_ = kOutOfMemory;  // stands if an exception passes
  refusal_ = Open(status) ? long{kOk} : *status;
}

bool IndexerT::Open(long* status) {
  for (auto& buffer : buffers_) buffer.resize(kWorkBufferSize);
  // The builder is given raw pointers into buffers_, so those are sized first and must not be
  // resized while it lives.
  builder_ = std::make_unique<RunBuilderT>(kHashSlots, options_.indexType, buffers_[0].data(),
                                           kWorkBufferSize, buffers_[1].data(), kWorkBufferSize,
                                           buffers_[2].data(), kWorkBufferSize, nullptr);
  runs_.reset(new MFileT(0));
  if (runs_->Open(MFileT::kCreate, nullptr, MFileT::kUnbuffered) != 1) {
    return Failure(status, kGeneralFailure);
  }
  builder_->SetOutput(runs_.get(), nullptr, nullptr, nullptr);

  if (options_.indexType != RecordMode &&
      !(weightFile_.Create(kTableBufferSize) && wordCountFile_.Create(kTableBufferSize))) {
    return Failure(status, kOpenFailed);
  }
  // In record mode both pointers are null, and the calculator then keeps its figures without
  // writing them.
  weights_->SetOutputFiles(weightFile_.Get(), wordCountFile_.Get());

  const IndexOptionBlock& block = options_.optionBlock;
  if (!recordData_.Start(block.RecordDataLayout(), options_.fixedRecordDataSize) ||
      !recordIDs_.Start(block.RecordIDLayout(), options_.fixedRecordIDSize)) {
    return Failure(status, kOpenFailed);
  }
  return true;
}

// Keeps the code in refusal_ as well, so a later EndIndexingSession answers with it before
// touching anything.
void IndexerT::Break(long* status, long code) { *status = refusal_ = code; }

void IndexerT::IncrementRecord(const WordTypeT* scratch, long* status) {
  *status = kOk;
  if (!Accepts(status)) return;
  if (records_ == kMaxRecords) return Break(status, kGeneralFailure);
  if (FinishRecord(status)) builder_->IncrementRecord(scratch, status);
  // kEmptyRecord is passed on to the caller but does not end the session. The record still counts,
  // and FinishRecord has already given it a row in the weight tables, where there are any.
  if (*status < 0 && *status != kEmptyRecord) return Break(status, *status);
  ++records_;
}

bool IndexerT::FinishRecord(long* status) {
  float weight;
  unsigned long words;
  // The two results are not needed here, as the calculator writes them to the tables itself. The
  // status must come in as not negative, or success would be taken for failure.
  weights_->CalculateDocumentWeight(&weight, &words, static_cast<int>(options_.weightMode), status);
  return *status >= 0;
}

void IndexerT::StoreRecordData(const unsigned char* data, unsigned long length, long* status) {
  if (!Accepts(status)) return;
  // Counts records with data, not pieces: StoreMoreRecordData leaves it alone. At the end it must
  // equal records_ if the layout stores data.
  ++dataStored_;
  if (!recordData_.Store(data, length)) Break(status, kWriteFailed);
}

void IndexerT::StoreMoreRecordData(const unsigned char* data, unsigned long length, long* status) {
  if (Accepts(status) && !recordData_.StoreMore(data, length)) Break(status, kWriteFailed);
}

void IndexerT::StoreRecordID(const unsigned char* id, unsigned long length, long* status) {
  if (!Accepts(status)) return;
  ++idsStored_;
  if (!recordIDs_.StoreID(id, length)) Break(status, kWriteFailed);
}

unsigned long IndexerT::GetDiskSpaceUsage() const {
  // runs_ is null before a session opens and after MergeRuns has released it, and then adds 0.
  return Clamp32((runs_ ? runs_->GetDataFileLength() : 0) + recordData_.BytesWritten());
}

void IndexerT::AbortIndexingSession() {
  refusal_ = kNoIndexingSession;
  // Also applies to a session that has ended: with ended_ false, the destructor no longer keeps a
  // named partition, and the file is dropped below.
  ended_ = false;
  DropWork();
  partitionFile_ = {};
}

void IndexerT::DropWork() {
  // Users go before what they point into: the builder before the runs and buffers_, and the
  // calculator before its two tables.
  compressor_.reset();
  builder_.reset();
  weights_.reset();
  runs_.reset();
  weightFile_ = {};
  wordCountFile_ = {};
  recordData_ = {};
  recordIDs_ = {};
  buffers_ = {};
}
