#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "storage/bitstream.h"
#include "storage/partitionheader.h"
#include "storage/postings.h"
#include "storage/tempfile.h"
#include "storage/wordinfo.h"
#include "storage/writetre.h"
#include "write/run.h"

// The coders take arrays whose element 0 stands before the segment; its own begin at element 1.
using RecordOutT = uint32_t;
struct IdfOutTotalT {
  uint32_t record;
  uint32_t count;
};
struct WeightedWordOutT {
  uint32_t record;
  uint32_t position;
  uint8_t weight;  // never coded
};
struct WordOutT {
  uint32_t record;
  uint32_t position;
};

// The skip headers of one full word-mode block, by level. All 0 where the span is incomplete.
struct WordSkipCompressionTableT {
  std::array<uint32_t, kSkipLevels> record;  // of the span's last hit
  std::array<uint32_t, kSkipLevels> position;
  std::array<uint32_t, kSkipLevels> skipBits;    // from this block's body to the span's end
  std::array<uint32_t, kSkipLevels> headerBits;  // of this level's header and those below it
};

struct DocWeightInfoT {
  float weight;
  uint32_t wordCount;
};

// What a session hands to the compressor. A file is null when the index has no such section.
struct IndexCompressDataInfoT {
  FileClassT* mergedFile = nullptr;
  FileClassT* wordCountFile = nullptr;
  FileClassT* weightFile = nullptr;
  FileClassT* recordDataPointerFile = nullptr;
  FileClassT* recordDataFile = nullptr;
  FileClassT* recordIDPointerFile = nullptr;
  FileClassT* recordIDFile = nullptr;
  BooleanT hasWords = false;
  BooleanT hasRecordData = false;
  BooleanT hasRecordIDs = false;
  uint32_t fixedRecordIDSize = 0;
  uint32_t records = 0;
  uint32_t fixedRecordDataSize = 0;
  float minimumDocWeight = 0;
  float maximumDocWeight = 0;
  IndexOptionBlock optionBlock;
  uint32_t indexType = 0;
};

// Writes one partition: first each section into a temporary file, then all of them behind a header.
// Section files that have not been copied when it is destroyed are deleted.
class ZARN_API IndexCompressorT {
 public:
  // What ReadWord answers, besides 0 for an entry that cannot be read.
  static constexpr int kNoFurtherEntry = 20;
  static constexpr int kEntryRead = 21;

  IndexCompressorT();
  IndexCompressorT(const IndexCompressorT&) = delete;
  IndexCompressorT& operator=(const IndexCompressorT&) = delete;
  ~IndexCompressorT();

  // From a session's files to sections: compressor.cpp.

  void SetProgressInformation(unsigned long* progress, unsigned long end);
  // Borrows the merged file and takes the others over, unless there is nothing to write.
  void CompressIndex(IndexCompressDataInfoT* info, long* status);
  // Deletes the files from disk and clears the pointers. The objects stay the caller's.
  void CleanUpFilesFromEmptySession(IndexCompressDataInfoT* info);
  bool ProcessTemporaryIndexFile(unsigned long progressEnd, long* status);
  int ReadWord();
  // Each adds the postings of the entry that was read last to the list in hand.
  bool CompressRecordModeIndex();
  bool CompressIdfModeIndex();
  bool CompressWordModeIndex();

  // From sections to the partition, in this order: layout.cpp. The file is borrowed.

  bool WriteBlankHeader(FileClassT* file);
  bool CopyDataToDataFile(unsigned long* progress, unsigned long progressEnd, long* status);
  bool WriteFullHeader();

  // The coders. Each bool says whether the stream is still sound.

  // Codes currentWordInfo into wordInfoBuffer, and gives its length.
  unsigned long CompressWordInfo();

  // segments.cpp. After a full segment, element 0 holds its last record.
  static bool CompressRecordSegment(BioT* bits, RecordOutT* records, unsigned long count);
  static bool CompressIdfSegment(BioT* bits, IdfOutTotalT* records, unsigned long count);

  // wcomp.cpp. Only the first of these has an element 0 before its hits.
  bool CompressWordIndexSegment(const WeightedWordOutT* hits, unsigned long count, unsigned long);
  // The body of a block, which is all hits but the last of `count`, at most kHitsPerBlock.
  bool CompressWordSegment(const WeightedWordOutT* hits, unsigned long count, BooleanT,
                           unsigned long);
  // The length of a body of `count` hits; 0 for more than a block's worth.
  static void MeasureWordSegment(unsigned long* bits, unsigned long* reserved,
                                 const WeightedWordOutT* hits, unsigned long count);
  // The table has an entry for each block that a segment can hold.
  static void CalculateSkipInformation(WordSkipCompressionTableT* table,
                                       const WeightedWordOutT* hits, unsigned long count);

  // wcompolder.cpp: the older word-mode segments, which no partition holds.
  static bool CompressWordSegment(BioT* bits, WordOutT* hits, unsigned long count);
  static unsigned long MeasureWordSegment(const WordOutT* hits, unsigned long count);

  // weightlist.cpp. The first codes both tables into docWeightIndexFile; it may fail without
  // setting a status.
  bool CompressTermFrequencyFile(FileClassT* wordCounts, FileClassT* weights, float minimum,
                                 float maximum, float& base, long* status);
  static void MeasureDocWeightSegment(unsigned long* bits, const DocWeightInfoT* records,
                                      unsigned long n);
  bool CompressDocWeightIndexSegment(unsigned long* bits, DocWeightInfoT* records, float base,
                                     float minimum, unsigned long n);
  void SetDocumentWeightInfo(float minimum, float maximum, float base);

  PartitionHeader header;
  bool emptySession = false;  // CompressIndex found nothing to write
  bool hasData = false;       // an optimisation has left a partition

  WriteBTreeT dictionaryWriter;
  TempFileT postingsFile;
  TempFileT wordCountFile;
  TempFileT docWeightIndexFile;
  TempFileT weightFile;
  TempFileT recordDataPointerFile;
  TempFileT recordDataFile;
  TempFileT recordIDPointerFile;
  TempFileT recordIDFile;
  FileClassT* outputFile = nullptr;

  BioT postingsWriter;
  unsigned char inlineBuffer[kMaxInlineListLength];
  WordInfoEntry currentWordInfo;
  unsigned char wordInfoBuffer[WordInfoEntry::kMaxLength + kMaxInlineListLength];

 protected:
  // The list writer: lists.cpp. Between BeginDictionary and EndDictionary come the keys in
  // ascending order, each as BeginList, the postings of the header's mode, and EndList.
  //
  // No code can express a step backwards, so a posting that does not ascend is dropped. A failed
  // write shows at EndList.

  bool BeginDictionary(long* status);
  void BeginList();
  // Record and idf mode; the first stores no count.
  void AddRecord(uint32_t record, uint32_t count);
  void AddHit(uint32_t record, uint32_t position);
  // `occurrences` is of all postings added; word mode counts for itself. A key without postings is
  // left out.
  bool EndList(const unsigned char* key, uint64_t occurrences);
  bool EndDictionary();

  // Makes docWeightIndexFile from the two tables and the header's range of weights.
  bool CompressWeights(long* status);

 private:
  // The list in hand.
  struct ListT {
    uint64_t last = 0;   // record of the last posting kept; in word mode, above its position
    uint64_t coded = 0;  // postings
    uint64_t waiting = 0;
    uint64_t records = 0;
    uint64_t dropped = 0;  // occurrences
    bool endsDropped = false;
  };

  void CodeSegment();
  template <class Posting, class Add>
  bool ReadPostings(Add add);

  ListT list_;
  std::array<IdfOutTotalT, kRecordsPerSegment + 1> recordSegment_;
  std::vector<WeightedWordOutT> wordSegment_;

  FileClassT* mergedFile_ = nullptr;
  std::vector<unsigned char> readArea_;
  std::optional<RunT> mergedRun_;
  uint32_t headerPosition_ = 0;
  unsigned long* progress_ = nullptr;
  unsigned long progressEnd_ = 0;
};

inline void IndexCompressorT::AddHit(uint32_t record, uint32_t position) {
  const uint64_t place = uint64_t{record} << 32 | position;
  if (place <= list_.last) return;
  list_.records += record != list_.last >> 32;
  list_.last = place;
  wordSegment_[++list_.waiting] = {record, position, 0};
  if (list_.waiting == kHitsPerSegment) CodeSegment();
}

// Appends its values as a line to "wcomp.log", which a process's first call empties.
ZARN_API void logmeasurements(int a, int b, int c, int d, int e, int f, int g);
