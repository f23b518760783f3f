#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/options.h"
#include "storage/tempfile.h"
#include "write/items.h"
#include "write/mfile.h"
#include "zarn.h"

class DocWeightCalculatorT;
class IndexCompressorT;
class RunBuilderT;
struct KeyViewT;

// Marks the objects that a host holds as handles: a session, and a manager.
constexpr uint32_t kHandleMagic = 0x7B89C641;

// What kind of partition a session writes.
struct IndexingOptionsT {
  IndexingOptionsT() = default;
  IndexingOptionsT(uint32_t type, const IndexOptionBlock& block, uint32_t dataSize, uint32_t idSize)
      : indexType(type),
        weightMode(block.WeightMode()),
        fixedRecordDataSize(dataSize),
        fixedRecordIDSize(idSize),
        optionBlock(block) {}

  uint32_t indexType = WordMode;
  uint32_t weightMode = kNoWeights;
  uint32_t fixedRecordDataSize = 0;
  uint32_t fixedRecordIDSize = 0;
  IndexOptionBlock optionBlock;
};

// One indexing session: it takes records term by term, and ends by writing one partition file.
//
// Input that is refused (kBadKeyLength, kBadParameter, kEmptyRecord, a count mismatch) leaves the
// session usable. Any other failure may have lost something, so every later call repeats its code
// and the session can only be aborted. Before its start and after its end a call gives
// kNoIndexingSession. Destroying a session in any state leaves no temporary or unfinished file.
class ZARN_API IndexerT {
 public:
  explicit IndexerT(long* status);
  IndexerT(const IndexerT&) = delete;
  IndexerT& operator=(const IndexerT&) = delete;

  // Steps of EndIndexingSession.
  virtual void WriteBlankHeader(FileClassT* file, long* status);
  virtual void WriteFullHeader(long* status);
  virtual void CopyDataToDataFile(unsigned long* progress, unsigned long progressEnd, long* status);

  // Goes between records. `scratch`, here and below, may be null: only its values are logged.
  virtual void IncrementRecord(const WordTypeT* scratch, long* status);

  // Each record stores one item of each kind that the index keeps. These leave the status alone
  // unless they fail. A fixed-size item is cut or padded with zeros, and more data fills its rest.
  virtual void StoreRecordData(const unsigned char* data, unsigned long length, long* status);
  virtual void StoreMoreRecordData(const unsigned char* data, unsigned long length, long* status);
  virtual void StoreRecordID(const unsigned char* id, unsigned long length, long* status);

  virtual ~IndexerT();

  // kBadParameter for an unknown index type.
  void StartTextIndexingSession(const IndexingOptionsT* options, long* status);

  // A word as the host has it, without its type byte; kBadKeyLength when that leaves no room for
  // one. An empty word is ignored. The flags are those of IndexWordSpecial.
  void IndexHostWord(const WordTypeT* word, unsigned long flags, long* status);
  // A word that begins with its type byte. An empty one is ignored, with or without that byte.
  void IndexWord(const WordTypeT* word, long* status);
  void IndexWordSpecial(const WordTypeT* word, unsigned long flags, unsigned long value,
                        long* status);
  // Turns the identifier into its key in place.
  void IndexRecordID(WordTypeT* id, long* status);
  // A name that is empty, or longer than kMaxNameLength, is ignored.
  void StartField(const unsigned char* name, unsigned long length, long* status);
  void EndField(const unsigned char* name, unsigned long length, long* status);
  // kBadKeyLength for a name that not every value's keys have room for, kBadParameter for a value
  // above 32 bits.
  void IndexNumber(const unsigned char* name, unsigned long length, unsigned long value,
                   long* status);
  // One key of a number. It ends at the NUL of `levelText`, which lies inside it.
  void IndexNumberInfo(const unsigned char* key, const unsigned char* levelText, long* status);

  // Has the partition written to the directory text followed by the name, and synced, instead of
  // to a temporary file. False when the name is empty or the path too long; the session then has no
  // name, and requires one.
  bool SetFinalIndexDataFileNameAndPosition(const char* directory, const char* name);
  // From now on, ending into a partition without a name is refused with kBadParameter.
  void RequireFinalName() { needsFinalName_ = true; }
  // The name without the directory text; empty when there is none.
  const std::string& FinalName() const { return finalName_; }
  const std::string& FinalPath() const { return finalPath_; }

  // A session with no word and no identifier key ends without a partition.
  void EndIndexingSession(const WordTypeT* scratch, unsigned long* progress,
                          unsigned long progressEnd, long* status);
  // Whether that has succeeded, and whether it did so without a partition.
  bool HasEnded() const { return ended_; }
  bool NothingIndexed() const { return ended_ && !wordsIndexed_; }
  // Hands over the finished partition file, closed. Null when there is none.
  FileClassT* GetIndexFile();

  // Removes every file that the session still owns, a finished partition included.
  void AbortIndexingSession();

  unsigned long GetDiskSpaceUsage() const;

  // Of a field's name, and of an identifier that is indexed.
  static constexpr unsigned kMaxNameLength = 120;

  const uint32_t handleMagic = kHandleMagic;

 private:
  static constexpr size_t kWorkBufferSize = 65000;

  bool Accepts(long* status) const {
    if (refusal_ != kOk) *status = refusal_;
    return refusal_ == kOk;
  }
  void Break(long* status, long code);
  bool Open(long* status);
  void AddWord(KeyViewT key, const WordTypeT* word, unsigned long flags, long* status);
  void AddKey(KeyViewT key, const WordTypeT* word, unsigned long flags, long* status);
  void AddNumberKey(const KeyT& key, long* status);
  bool FinishRecord(long* status);
  long ObstacleToEnding() const;
  bool Finish(const WordTypeT* scratch, unsigned long* progress, unsigned long end, long* status);
  TempFileT MergeRuns(unsigned long* progress, unsigned long progressEnd, long* status);
  bool Compress(TempFileT merged, long* status);
  bool WritePartition(unsigned long* progress, unsigned long progressEnd, long* status);
  void DropWork();

  long refusal_ = kNoIndexingSession;  // what a call is answered with; kOk while records are taken
  bool ended_ = false;
  IndexingOptionsT options_;
  uint32_t records_ = 0;  // the one being filled included
  bool wordsIndexed_ = false;
  bool firstNumberKey_ = false;
  uint64_t dataStored_ = 0;
  uint64_t idsStored_ = 0;

  std::array<std::vector<unsigned char>, 3> buffers_;  // the run builder's, then the merger's
  TempRunsT runs_;
  std::unique_ptr<RunBuilderT> builder_;
  std::unique_ptr<DocWeightCalculatorT> weights_;
  TempFileT weightFile_;
  TempFileT wordCountFile_;
  ItemWriterT recordData_;
  ItemWriterT recordIDs_;
  std::unique_ptr<IndexCompressorT> compressor_;

  bool needsFinalName_ = false;
  std::string finalName_;
  std::string finalPath_;
  TempFileT partitionFile_;
};
