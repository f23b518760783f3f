// From the files of a session to the sections of its partition.
#include "write/compressor.h"

#include <cstring>
#include <utility>

#include "storage/progress.h"

namespace {

constexpr size_t kReadAreaSize = 65536;
// The pass over the words reports progress up to this share of the way to progressEnd_.
constexpr double kShareOfWordPass = 0.6;

}  // namespace

IndexCompressorT::IndexCompressorT() {
  postingsWriter.Start(inlineBuffer, sizeof inlineBuffer, nullptr);
}

IndexCompressorT::~IndexCompressorT() = default;

void IndexCompressorT::SetProgressInformation(unsigned long* progress, unsigned long end) {
  progress_ = progress;
  progressEnd_ = end;
}

void IndexCompressorT::CompressIndex(IndexCompressDataInfoT* info, long* status) {
  // A session is empty if no flag is set, or if these three files are all null whatever the flags
  // say. The files are then deleted and their pointers cleared, so the rest of the function runs
  // through on null files and ends with kOk and no section.
  emptySession = !(info->hasWords || info->hasRecordData || info->hasRecordIDs) ||
                 !(info->mergedFile || info->recordDataPointerFile || info->recordIDPointerFile);
  if (emptySession) CleanUpFilesFromEmptySession(info);

  // First of all, so that no failure leaves a file without an owner.
  wordCountFile = TempFileT(info->wordCountFile);
  weightFile = TempFileT(info->weightFile);
  recordDataPointerFile = TempFileT(info->recordDataPointerFile);
  recordDataFile = TempFileT(info->recordDataFile);
  recordIDPointerFile = TempFileT(info->recordIDPointerFile);
  recordIDFile = TempFileT(info->recordIDFile);
  // Unlike the files above, this one is only borrowed: IndexerT::Compress keeps the owner and
  // deletes the file once CompressIndex has returned.
  mergedFile_ = info->mergedFile;

  if (IsIndexMode(info->indexType)) header.indexType = info->indexType;
  header.hasWords = mergedFile_ != nullptr;
  header.hasWeights = wordCountFile && weightFile;
  header.partitionRecords = info->records;
  header.minimumDocWeight = info->minimumDocWeight;
  header.maximumDocWeight = info->maximumDocWeight;
  header.fixedRecordDataSize = info->fixedRecordDataSize;
  header.fixedRecordIDSize = info->fixedRecordIDSize;
  header.optionBlock = info->optionBlock;

  *status = kOk;
  if (header.hasWeights && !CompressWeights(status)) return;
  if (!mergedFile_) return;
  if (!mergedFile_->Open(kUpdateFile)) return Fail(status, kOpenFailed);
  const unsigned long end = ProgressT(progress_, progressEnd_).At(kShareOfWordPass);
  // Some ways out of the word pass return false without a code, so one is supplied here. A
  // negative status that is already set is kept, as it says more.
  if (!ProcessTemporaryIndexFile(end, status) && *status >= 0) Fail(status, kGeneralFailure);
}

void IndexCompressorT::CleanUpFilesFromEmptySession(IndexCompressDataInfoT* info) {
  for (FileClassT** file :
       {&info->mergedFile, &info->wordCountFile, &info->weightFile, &info->recordDataPointerFile,
        &info->recordDataFile, &info->recordIDPointerFile, &info->recordIDFile}) {
    if (*file) std::exchange(*file, nullptr)->Delete();
  }
}

bool IndexCompressorT::ProcessTemporaryIndexFile(unsigned long progressEnd, long* status) {
  const ProgressT progress(progress_, progressEnd);
  // Going to the end is how the length is found; Attach then sets the run to read from 0 up to it.
  if (!mergedFile_ || !mergedFile_->SeekEnd() || !BeginDictionary(status)) return false;
  const uint32_t length = mergedFile_->GetPosition();
  readArea_.resize(kReadAreaSize);
  // The run works in the memory of readArea_, so that is sized first and must not be resized while
  // the run is in use.
  mergedRun_.emplace(readArea_.data(), readArea_.size());
  mergedRun_->Attach(mergedFile_, 0, length);

  for (int result = ReadWord(); result != kNoFurtherEntry; result = ReadWord()) {
    // What is left besides kEntryRead is the 0 of an entry that cannot be read. It ends the whole
    // pass instead of skipping a key.
    if (result != kEntryRead) return false;
    progress.Report(mergedRun_->ReadPosition(), length);
    BeginList();
    const bool read = header.indexType == WordMode  ? CompressWordModeIndex()
                      : header.indexType == IdfMode ? CompressIdfModeIndex()
                                                    : CompressRecordModeIndex();
    // The key and the count still belong to the entry just read, since the next ReadWord comes
    // only after EndList.
    if (!read || !EndList(mergedRun_->Key(), mergedRun_->Counts().occurrences)) return false;
  }
  progress.Finish();
  return EndDictionary();
}

int IndexCompressorT::ReadWord() {
  const int result = mergedRun_ ? mergedRun_->ReadWord() : RunT::kExhausted;
  return result == RunT::kRead ? kEntryRead : result == RunT::kExhausted ? kNoFurtherEntry : 0;
}

// Refuses an entry whose bytes are not a whole number of postings before taking any: were a
// posting 8 bytes long, 20 bytes would leave 4 over. The adders return nothing, so the writer is
// asked for its state last, after they have run.
template <class Posting, class Add>
bool IndexCompressorT::ReadPostings(Add add) {
  const auto addAll = [add](std::span<const unsigned char> bytes) {
    for (size_t at = 0; at < bytes.size(); at += sizeof(Posting)) {
      Posting posting;
      // The bytes need not be aligned for a Posting, so each one is copied out instead of being
      // read through a cast pointer.
      std::memcpy(&posting, &bytes[at], sizeof posting);
      add(posting);
    }
  };
  return mergedRun_ && mergedRun_->Counts().postingBytes % sizeof(Posting) == 0 &&
         mergedRun_->TakePostings(sizeof(Posting), addAll) && postingsWriter.Ok();
}

bool IndexCompressorT::CompressRecordModeIndex() {
  return ReadPostings<RecordPostingT>([this](auto one) { AddRecord(one.record, 1); });
}

bool IndexCompressorT::CompressIdfModeIndex() {
  return ReadPostings<IdfPostingT>([this](auto one) { AddRecord(one.record, one.count); });
}

bool IndexCompressorT::CompressWordModeIndex() {
  return ReadPostings<WordPostingT>([this](auto one) { AddHit(one.record, one.position); });
}
