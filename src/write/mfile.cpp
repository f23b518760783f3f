/*
 * Appends runs to one temporary file and keeps a log in a second one that says where each run
 * lies. Writes add to a byte count; BeginIndexRun takes the end of the last run as the next start,
 * and EndIndexRun turns the two into an offset and a length and logs them. Reading goes the other
 * way: a log record is fetched by number, and its offset and length tell where to seek in the run
 * file.
 */
#include "write/mfile.h"

#include <ctime>

namespace {

constexpr unsigned long kRunBufferSize = 4096;
constexpr unsigned long kLogBufferSize = 1024;
constexpr std::string_view kLogFiller = "Qep ";
constexpr int kLogFillerCopies = 100;
constexpr uint32_t kLogHeaders = 2;

// Run 3, for example, has its record at 2 * 24 + 3 * 28 = 132. The room for the headers is kept
// outside safe mode too, so a reader need not know the mode.
constexpr uint64_t LogPosition(uint64_t run) {
  return kLogHeaders * sizeof(RunLogHeaderT) + run * sizeof(IndexRunInfoT);
}

bool CloseFile(const std::unique_ptr<FileClassT>& file) { return !file || file->Close(); }

bool DeleteFile(std::unique_ptr<FileClassT> file) {
  if (!file) return true;
  const bool closed = file->Close();
  return file->Delete() && closed;
}

}  // namespace

MFileT::MFileT(short safeMode)
    : logFile_(std::make_unique<FileClassT>(nullptr)),
      runFile_(std::make_unique<FileClassT>(nullptr)),
      safeMode_(safeMode != 0) {}

int MFileT::Open(int mode, unsigned char* buffer, unsigned long size) {
  const bool reopen = mode == kReopen;
  const int fileMode = reopen ? kUpdateFile : kCreateFile;
  if (runFile_ && logFile_ && runFile_->Open(fileMode) && logFile_->Open(fileMode) &&
      SetBuffer(buffer, size > 0 ? size : kRunBufferSize) &&
      logFile_->SetBuff(nullptr, kLogBufferSize) && (reopen || StartLog())) {
    return 1;
  }
  Close();
  return reopen ? kMissing : 0;
}

bool MFileT::StartLog() {
  for (int i = 0; i < kLogFillerCopies; ++i) {
    if (!logFile_->Write(kLogFiller.data(), kLogFiller.size())) return false;
  }
  // The 400 bytes of filler reach past the headers; going back to byte 48 lets the first record
  // overwrite the rest.
  return logFile_->Seek(LogPosition(0));
}

bool MFileT::Close() {
  const bool closed = CloseFile(runFile_);
  return CloseFile(logFile_) && closed;
}

bool MFileT::Delete() {
  const bool deleted = DeleteFile(std::move(runFile_));
  return DeleteLogFileOnly() && deleted;
}

bool MFileT::DeleteLogFileOnly() { return DeleteFile(std::move(logFile_)); }

bool MFileT::SetBuffer(unsigned char* buffer, unsigned long size) {
  return runFile_->SetBuff(reinterpret_cast<char*>(buffer), size);
}

void MFileT::BeginIndexRun() {
  entriesInRun_ = 0;
  runStart_ = lastRunEnd_;
}

bool MFileT::WriteWord(const unsigned char* key) { return WriteEntries(key, key[0] + 1u, 1); }

bool MFileT::WriteWordRec(const WordRecT* counts) {
  return Write(reinterpret_cast<const unsigned char*>(counts), sizeof *counts);
}

bool MFileT::Write(const unsigned char* bytes, unsigned long n) {
  return WriteEntries(bytes, n, 0);
}

bool MFileT::WriteEntries(const unsigned char* bytes, size_t n, uint32_t entries) {
  if (!runFile_->Write(bytes, n)) return false;
  bytesWritten_ += n;
  entriesInRun_ += entries;
  return true;
}

bool MFileT::Rewrite(uint32_t position, const void* bytes, size_t n) {
  // The last seek puts the file back at its end, so that the next write appends.
  return Seek(position) && runFile_->Write(bytes, n) && Seek(bytesWritten_);
}

bool MFileT::EndIndexRun(unsigned long value1, unsigned long value2, unsigned long value3,
                         unsigned long value4) {
  lastRunEnd_ = bytesWritten_;
  run_ = {runStart_,
          lastRunEnd_ - runStart_,
          entriesInRun_,
          {Clamp32(value1), Clamp32(value2), Clamp32(value3), Clamp32(value4)}};
  const bool logged = safeMode_ ? LogSafely() : logFile_->Write(&run_, sizeof run_);
  ++runsEnded_;
  return logged;
}

bool MFileT::LogSafely() {
  // The run is flushed before its record, and the record before the header that names it. The seek
  // is needed because the last header write left the log near its start.
  if (!runFile_->Flush() || !logFile_->Seek(LogPosition(runsEnded_)) ||
      !logFile_->Write(&run_, sizeof run_) || !logFile_->Flush()) {
    return false;
  }
  // The stamps must differ, to tell which header is the newer.
  RunLogHeaderT header{runsEnded_, lastStamp_};
  while (header.time == lastStamp_) header.time = static_cast<uint32_t>(std::time(nullptr));
  lastStamp_ = header.time;
  // Run 5 goes to header 1, at byte 24, which leaves the header of run 4 intact.
  return logFile_->Seek(runsEnded_ % kLogHeaders * sizeof header) &&
         logFile_->Write(&header, sizeof header) && logFile_->Flush();
}

bool MFileT::ReadIndexRunInfo(unsigned long run) {
  if (!Fits32(run) || !logFile_->Seek(LogPosition(run)) || !ReadNextRunInfo()) return false;
  // ReadNextRunInfo has just added one to the old number, which means nothing after a jump.
  runNumber_ = run;
  return true;
}

bool MFileT::ReadNextRunInfo() {
  if (!logFile_->Read(&run_, sizeof run_)) return false;
  ++runNumber_;
  return true;
}
