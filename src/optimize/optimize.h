#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "optimize/renumber.h"
#include "read/decompressor.h"
#include "read/reader.h"
#include "write/compressor.h"
#include "write/items.h"

// Merges neighbouring partitions into one, without the deleted records and with the rest numbered
// from 1 in their old order. It only reads the partitions, and writes only temporary files, none of
// which outlives it unless it was handed over.
//
// Load the partitions, start the session, optimise, take the file. No operation clears the status.
class ZARN_API IndexOptimizerT : public IndexCompressorT {
 public:
  static constexpr size_t kMaxPartitions = 2048;

  IndexOptimizerT();
  ~IndexOptimizerT();

  // `count` partitions that lie back to back.
  void LoadIndexFile(const char* path, unsigned long offset, unsigned long count, long* status);
  void AddIndexPartition(const char* path, unsigned long offset, long* status);
  void CloseAllPartitions();

  // Either pointer may be null. The set is borrowed, and must not change until Optimize returns.
  // `firstRecord` is the index's number for the first record of the first partition. Partitions
  // that differ in their mode, or in the kind or size of an item to be copied, are kReadFailed.
  void StartOptimizationSession(const IndexOptionBlock* options, const ZarnRecordDeleterT* deleter,
                                unsigned long firstRecord, long* status);
  // Sets hasData, and describes the result in `header`. As long as one record is live there is a
  // partition, even if it has no key; otherwise the status is kNothingLeft.
  void Optimize(long* status);
  // Hands over the merged partition's temporary file, open and flushed. Null when there is none.
  FileClassT* GetOptimizedIndexFile();

  // The stages of Optimize.

  // renumber.cpp. The session's records are those of all its partitions, numbered from 1.
  void SetUpRecordNumCompressorTable();
  void OptimizePartitionRecordCount();
  bool IsRecordDeleted(unsigned long record) const;
  // 0 for a deleted record.
  unsigned long GetNewRecordNumber(unsigned long record) const;

  // words.cpp.
  void OptimizeWordIndex(long* status);
  // Adds the list of the key that the reader stands on to the word in hand.
  void ProcessWord(PartitionReaderT* reader, long* status);
  bool EndWord();
  // Decodes the entry of the reader's key into partitionWordInfo.
  bool DecodeWordInformation(PartitionReaderT* reader);

  // heap.cpp: the readers, by their current keys and then by their partition numbers.
  static int pstrcmp(const void* a, const void* b);
  static int IndexReaderCompare(const PartitionReaderT* a, const PartitionReaderT* b);
  // False when the heap holds kMaxPartitions readers.
  bool Insert(PartitionReaderT* reader);
  // Null when it is empty.
  PartitionReaderT* DeleteMin();
  void PrintHeap() const;

  // records.cpp.
  void OptimizeDocumentWeightTable(long* status);
  void OptimizeWordCounts(long* status);
  void OptimizeRecordIDs(long* status);
  void StoreRecordID(const unsigned char* id, unsigned long length, long* status);
  void OptimizeRecordData(long* status);
  void StoreRecordData(const unsigned char* data, unsigned long length, long* status);
  void StoreMoreRecordData(const unsigned char* data, unsigned long length, long* status);
  // Gives fixed-size data another size than the partitions'. Call it after the session's start.
  void SetRecordInfo(BooleanT fixed, unsigned long length);

  WordIndexInfoT partitionWordInfo;

 private:
  struct InputT {
    std::unique_ptr<FileClassT> file;
    std::unique_ptr<PartitionReaderT> reader;
    std::unique_ptr<IndexDecompressorT> diskDecoder;  // keeps what it has read ahead
  };

  bool Load(std::unique_ptr<FileClassT> file, unsigned long offset, long* status);
  bool RunStages(long* status);
  bool WritePartition(long* status);
  bool FillHeap(long* status);
  bool MergeWord(long* status);
  IndexDecompressorT* StartWord(PartitionReaderT* reader);
  bool AllHaveWeights() const;
  template <class Keep>
  void CopyTable(uint32_t PartitionHeader::*start, TempFileT& table, long* status, Keep keep);
  template <class Copy>
  void CopyItems(ItemWriterT& writer, ItemLayoutT layout, uint32_t fixedSize, long* status,
                 Copy copy);

  std::vector<InputT> inputs_;
  uint32_t totalRecords_ = 0;
  bool started_ = false;  // and not yet run

  const ZarnRecordDeleterT* deleter_ = nullptr;
  uint64_t recordsBefore_ = 0;  // in the index, before the session's first
  RenumberingT renumbering_;

  std::vector<PartitionReaderT*> readerHeap_;
  IndexDecompressorT inlineDecoder_;
  KeyT currentWord_;
  uint64_t occurrences_ = 0;  // of that word in the records kept

  ItemWriterT recordData_;
  ItemWriterT recordIDs_;
  TempFileT mergedPartition_;
};
