#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "storage/fileclas.h"
#include "storage/pstring.h"

// A run is a sequence of entries in key order: a length-prefixed key, a WordRecT, and the key's
// postings. Runs never outlive their session, so numbers are in the machine's own byte order.
struct WordRecT {
  uint32_t occurrences = 0;
  uint32_t postingBytes = 0;
  uint32_t postings = 0;

  void Add(const WordRecT& other) {
    occurrences = Clamp32(uint64_t{occurrences} + other.occurrences);
    postingBytes += other.postingBytes;
    postings += other.postings;
  }
};

constexpr size_t kMaxEntryHeadSize = kKeyBufferSize + sizeof(WordRecT);

// The postings of a run, by index mode.
struct RecordPostingT {
  uint32_t record;
};
struct WordPostingT {
  uint32_t record;
  uint32_t position;
};
struct IdfPostingT {
  uint32_t record;
  uint16_t count;
  uint16_t padding;
};

// The log's record of one run.
struct IndexRunInfoT {
  uint32_t offset = 0;
  uint32_t length = 0;
  uint32_t entries = 0;
  std::array<uint32_t, 4> values{};  // the caller's; never read
};

// Safe mode keeps two of these at the start of the log, and rewrites them in turn.
struct RunLogHeaderT {
  uint32_t run = 0;
  uint32_t time = 0;
  std::array<uint32_t, 4> reserved{};
};

// A pair of temporary files: runs back to back, and a log of where each lies. Destroying the pair
// leaves both on disk; see TempRunsT.
class ZARN_API MFileT {
 public:
  // The modes of Open, and what it answers when there is nothing to reopen.
  static constexpr int kCreate = 0;
  static constexpr int kReopen = 1;
  static constexpr int kMissing = -2;
  // The buffer size for a caller that moves whole blocks of its own.
  static constexpr unsigned long kUnbuffered = 1;

  // In safe mode, ending a run also flushes both files and stamps the log.
  explicit MFileT(short safeMode);

  // Gives 1, 0 or kMissing. `size` is that of the run file's buffer, and 0 means the usual one.
  int Open(int mode, unsigned char* buffer, unsigned long size);
  // These three go through all their steps even when one fails.
  bool Close();
  bool Delete();
  bool DeleteLogFileOnly();
  // Hands the run file over. The pair is then good only for its log.
  ZARN_INLINE_API FileClassT* GetRunFile() { return runFile_.release(); }
  ZARN_INLINE_API FileClassT* GetLogFile() const { return logFile_.get(); }
  bool SetBuffer(unsigned char* buffer, unsigned long size);

  void BeginIndexRun();
  bool WriteWord(const unsigned char* key);
  bool WriteWordRec(const WordRecT* counts);
  ZARN_INLINE_API bool WriteBlock(const unsigned char* bytes, unsigned long n) {
    return Write(bytes, n);
  }
  bool Write(const unsigned char* bytes, unsigned long n);
  // Bytes that are laid out already, among which `entries` entries begin.
  bool WriteEntries(const unsigned char* bytes, size_t n, uint32_t entries);
  // Replaces bytes that were written before.
  bool Rewrite(uint32_t position, const void* bytes, size_t n);
  bool EndIndexRun(unsigned long value1, unsigned long value2, unsigned long value3,
                   unsigned long value4);
  ZARN_INLINE_API unsigned long GetDataFileLength() const { return bytesWritten_; }
  uint32_t RunsEnded() const { return runsEnded_; }

  // Runs are numbered from 0.
  bool ReadIndexRunInfo(unsigned long run);
  bool ReadNextRunInfo();
  ZARN_INLINE_API unsigned long OffsetOfRun() const { return run_.offset; }
  ZARN_INLINE_API unsigned long LengthOfRun() const { return run_.length; }
  ZARN_INLINE_API unsigned long GetCurrentRunNumber() const { return runNumber_; }
  ZARN_INLINE_API bool Seek(unsigned long position) { return runFile_->Seek(position); }
  ZARN_INLINE_API bool Read(void* bytes, unsigned long n) { return runFile_->Read(bytes, n); }
  FileClassT& RunFile() const { return *runFile_; }

 private:
  bool StartLog();
  bool LogSafely();

  std::unique_ptr<FileClassT> logFile_;
  std::unique_ptr<FileClassT> runFile_;
  bool safeMode_;
  uint32_t lastStamp_ = 0;
  IndexRunInfoT run_;  // last written or read
  uint32_t runNumber_ = 0;
  uint32_t runsEnded_ = 0;
  uint32_t bytesWritten_ = 0;
  uint32_t runStart_ = 0;
  uint32_t lastRunEnd_ = 0;
  uint32_t entriesInRun_ = 0;
};

struct DeleteRunsT {
  void operator()(MFileT* runs) const { std::unique_ptr<MFileT>(runs)->Delete(); }
};

// Owns a pair, and deletes its files from disk.
using TempRunsT = std::unique_ptr<MFileT, DeleteRunsT>;
