#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "manager/basefile.h"
#include "read/reader.h"
#include "storage/deleter.h"
#include "storage/tempfile.h"

class BaseChangeT;

constexpr uint32_t kDefaultMaxRankedHits = 1000;

// One index: its base file, its deleted records and the readers of its partitions. Record numbers
// here are global. The functions of zarn.h say what the operations behind them promise.
class ZARN_API IndexManagerT {
  // First, so that IsManager stays within a handle of any kind.
  const uint32_t handleMagic_;
  const IndexManagerT* const self_ = this;  // a session bears the same magic word

 public:
  IndexManagerT();
  IndexManagerT(const IndexManagerT&) = delete;
  // Writes nothing.
  virtual ~IndexManagerT();

  // Whether a host's handle, which may be of any kind, is a manager.
  static bool IsManager(const IndexManagerT* handle);

  // What the manager makes its sessions and readers with.
  virtual IndexerT* CreateIndexer(long* status);
  virtual PartitionReaderT* NewReader(unsigned long partition);

  // The life of an index, in manager.cpp.

  virtual void Create(const IndexCreationParametersT* params, long* status);
  virtual void Open(const char* path, BooleanT readOnly, long* status);
  // Without an open index the status is not touched.
  virtual void Close(long* status);
  virtual void ReloadIndex(long* status);
  // Both let go of the index without writing; the first also restarts the clock of header stamps.
  void ResetIndexManager();
  void ClearIndexManager();

  // Blank while no index is open.
  const IndexHeaderInfoT& Header() const { return base_.Header(); }
  const IndexOptionBlock& Options() const { return Header().optionBlock; }
  unsigned long NumPartitions() const;
  unsigned long GetNumberOfUnoptimizedInsertions() const;

  // Loading partitions, in loading.cpp. A load that fails leaves the readers as they were.

  void StartRetrievalSession(long* status);
  void EndRetrievalSession(long* status);
  void LoadPartitions(long* status);
  // From `first`, which leaves no gap after the loaded partitions, to the newest.
  void LoadDistributedIndexForRetrieval(unsigned long first, long* status);
  void CountRecsBeforePartitions();

  // Adding partitions, in append.cpp. Those that take a session free it on success only.

  IndexerT* IMStartIndexingSession(long* status);
  // Ends the session, then adds its partition.
  void EndIndexingSession(IndexerT* indexer, unsigned long* progress, unsigned long progressEnd,
                          long* status);
  void AddIndexingDataToIndex(IndexerT* indexer, unsigned long* progress, unsigned long progressEnd,
                              long* status);
  // A single-file index takes the file in and deletes it; to a distributed one it is a location.
  virtual void AddPartitionToIndex(const unsigned char* path, long* status);
  // The partition of an ended session or, without one, the file at a location.
  void AddPartitionToDistributedIndex(IndexerT* indexer, const unsigned char* location,
                                      long* status);
  void SetBaseDistributedIndexDirectory(const char* directory, long* status);

  // Optimising, in policy.cpp and optimization.cpp.

  // Both 0 for fewer than two loaded partitions, and both -1 when there is nothing to choose.
  void GetOptimizationBounds(int* first, int* last, BooleanT big) const;
  void GetPartitionLength(unsigned long* length, unsigned long* records,
                          unsigned long partition) const;
  // A length of 0xFFFFFFFF stands for more than about 2 GiB.
  void GetPartitionSpanLength(unsigned long* length, unsigned long* records, int first,
                              int last) const;
  virtual BooleanT IndexNeedsLittleOptimization(long* status);
  virtual BooleanT IndexNeedsBigOptimization(long* status);
  virtual void Optimize(unsigned long count, long* status);
  virtual void PerformOptimization(BooleanT big, long* status);
  virtual void EndOptimization(const char* fileName, unsigned long deleteOldFiles, long* status);

  // Deleting records, in deletions.cpp. Each needs a retrieval session.

  BooleanT IsRecordDeleted(unsigned long record, long* status);
  void DeleteRecordNum(unsigned long record, long* status);
  void DeleteRecordNums(const unsigned long* records, unsigned long count, long* status);
  void UnDeleteRecordNum(unsigned long record, long* status);
  void UnDeleteRecordNums(const unsigned long* records, unsigned long count, long* status);
  void OutputDeletedRecords(unsigned long* out, long* status);
  unsigned long GetNumberOfRecordsDeleted(long* status);

  // The words of all loaded partitions, in wordlist.cpp. Keys come and go without their type byte.

  void FindKey(DictionaryCursorT* cursor, const unsigned char* key, BooleanT* found,
               unsigned long& records, unsigned long& hits, long* status);
  void CurrentKey(const DictionaryCursorT* cursor, unsigned char* key, unsigned long& records,
                  unsigned long& hits, long* status) const;
  void NextKey(DictionaryCursorT* cursor, unsigned char* key, unsigned long& records,
               unsigned long& hits, long* status);
  void PreviousKey(DictionaryCursorT* cursor, unsigned char* key, unsigned long& records,
                   unsigned long& hits, long* status);
  QueryVectorBaseT* GetCurrentQueryVector(const DictionaryCursorT* cursor, long* status);
  void OutputStatsFile(const unsigned char* fileName, long* status);

  // Queries, in search.cpp. Null beside a status that is not negative means no hits.

  QueryVectorBaseT* ProcessQuery(const unsigned char* firstQuery, const unsigned char* booleanQuery,
                                 long* status);
  QueryVectorBaseT* ProcessRankedQuery(const unsigned char* rankedQuery,
                                       const unsigned char* booleanQuery, long* status);
  // Leaves kEndOfVector when it has found the record.
  virtual void FindRecordID(const unsigned char* idText, unsigned long* record, long* status);

  // Stored items, in records.cpp. None writes more than `size` bytes.

  virtual void GetRecordInfo(unsigned char* buffer, unsigned long size, unsigned long* length,
                             unsigned long record, ZarnDataCursorT* cursor, long* status);
  virtual void GetMoreRecordInfo(unsigned char* buffer, unsigned long size, unsigned long* length,
                                 ZarnDataCursorT* cursor, long* status);
  virtual void GetRecordID(unsigned char* buffer, unsigned long size, unsigned long* length,
                           unsigned long record, long* status);

  // For hosts, in extras.cpp and locations.cpp; the library does not call these.

  // Takes over an open base file that stands at its header. The stored deletions are not read
  // until the first write, which would lose them otherwise.
  void LoadIndex(FileClassT* file, long* status);
  virtual void ReadHeader(long* status);
  bool WriteFullHeader();
  // These three work at the base file's position: one copy; two; and the magic word with two.
  bool ReadIndexHeaderInfo(IndexHeaderInfoT& header, long* status);
  bool WriteIndexHeaderInfo(IndexHeaderInfoT& header);
  bool WriteBlankHeader();
  // The partition at an offset of the base file becomes the next loaded one.
  void LoadPartition(unsigned long offset, long* status);
  // Each in place of the partition's reader; the first also as the next loaded one.
  void LoadDistributedPartition(unsigned long partition, long* status);
  void ReloadDistributedPartition(unsigned long partition, long* status);
  // Both take effect when the partition is next loaded.
  void WritePartitionLocation(unsigned long partition, const char* location, long* status);
  void ChangePartitionLocation(unsigned long* partition, const char* newLocation,
                               const char* oldLocation, long* status);
  // Lists one location, or none, in place of `count`. Deletes no file and renumbers no deletion.
  void ReplacePartitions(const unsigned char* location, unsigned long first, unsigned long count,
                         BooleanT deleteOld, long* status);
  // A key of 255 bytes has no room for the type byte, and stays as it is.
  void AddWordTypePrefix(unsigned char* key) const;
  void RemoveWordTypePrefix(unsigned char* key) const;
  // Borrows both. kFull once the list holds all the operands that the operator takes.
  void AddToken(QueryVectorBaseT* vector, const unsigned char* text, unsigned long operatorCode,
                long* status);
  void ResetTokenList();

  uint32_t maxRankedHits = kDefaultMaxRankedHits;
  BooleanT normalizeHits = 0;
  uint32_t recordCount = 0;  // in the loaded partitions
  // Of every partition, oldest first; or none. Each knows its recordBase.
  std::vector<std::unique_ptr<PartitionReaderT>> readers;
  ZarnRecordDeleterT deleter;

 private:
  // Neighbouring partitions. An empty range is the place before `first`.
  struct RangeT {
    uint32_t first;
    uint32_t count;

    uint32_t End() const { return first + count; }
  };

  struct OpenPartitionT {
    std::unique_ptr<FileClassT> file;  // null for a partition in the base file
    std::unique_ptr<PartitionReaderT> reader;
  };
  using OpenPartitionsT = std::vector<OpenPartitionT>;

  // A merge that waits for EndOptimization.
  struct MergeResultT {
    RangeT range;
    TempFileT partition;            // none when no record is left
    std::vector<uint32_t> dropped;  // the deleted records that it left out, ascending
  };

  bool SaveDeletions(long* status);
  bool BeginWrite(long* status);
  bool BeginTableWrite(long* status);
  bool IsRetrieving(long* status) const;

  bool IsLoaded() const;
  bool Load(long* status);
  bool Unload();
  bool ReadPartition(FileClassT& file, uint32_t position, uint32_t number, OpenPartitionsT& into,
                     long* status);
  bool ReadEmbedded(uint32_t offset, uint32_t end, RangeT expected, OpenPartitionsT& into,
                    long* status);
  bool ReadFileOf(const std::string& path, uint32_t number, OpenPartitionsT& into, long* status);
  bool ReadListed(RangeT range, OpenPartitionsT& into, long* status);
  bool FitsRecordNumbers(RangeT replaced, const OpenPartitionsT& partitions) const;
  void InstallLoaded(RangeT replaced, OpenPartitionsT& partitions, long* status);
  bool Install(RangeT replaced, OpenPartitionsT& partitions);
  RangeT LoadedFrom(uint32_t first) const;

  // In splice.cpp: every change to the list of partitions. True once it is committed.
  bool SplicePartitions(RangeT replaced, FileClassT* partition, const ZarnRecordDeleterT& deleted,
                        unsigned long* progress, unsigned long progressEnd, long* status);
  bool SpliceLocations(RangeT replaced, const char* location, const std::string& path,
                       const ZarnRecordDeleterT& deleted, long* status);
  std::string PathToCheck(const char* location) const;
  bool CommitSplice(BaseChangeT& change, RangeT reloaded, OpenPartitionsT& partitions,
                    long* status);
  bool WriteLocation(BaseChangeT& change, RangeT replaced, const char* location,
                     const ZarnRecordDeleterT& deleted, long* status);

  bool IsLocation(const char* location) const;
  bool MayOverwrite(const std::string& path, long* status);

  bool ConfirmFixedSizes(long* status);
  bool BeginAppend(long* status);
  bool AppendPartition(FileClassT& partition, unsigned long* progress, unsigned long progressEnd,
                       long* status);
  bool AppendLocation(const char* location, const std::string& path, long* status);

  BooleanT NeedsOptimization(bool big, long* status) const;
  bool BeginOptimization(long* status);
  void Merge(RangeT range, long* status);
  bool AcceptsNewFile(const char* location, long* status);
  std::vector<std::unique_ptr<FileClassT>> FilesOnlyIn(RangeT range, long* status) const;
  bool ListMerged(MergeResultT& merge, const char* location, const ZarnRecordDeleterT& deleted,
                  bool deleteOldFiles, long* status);

  PartitionReaderT* ReaderOf(unsigned long record, ItemLayoutT layout, long* status) const;

  BaseFileT base_;
  std::vector<std::unique_ptr<FileClassT>> partitionFiles_;  // beside `readers`
  std::string baseDirectory_;
  bool retrieving_ = false;
  bool deletionsUnread_ = false;
  uint32_t recordsOnLine_ = 0;  // that the deleter has been told of
  std::optional<MergeResultT> merge_;
  std::vector<std::pair<const unsigned char*, QueryVectorBaseT*>> tokens_;
};
