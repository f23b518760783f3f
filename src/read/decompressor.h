#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "read/hit.h"
#include "read/listinfo.h"
#include "storage/bitstream.h"
#include "storage/postings.h"
#include "storage/pstring.h"

// What a decoding operation answers. These are not status codes.
constexpr long kDecodeFailed = 0;  // the list cannot be read, or is damaged
constexpr long kDelivered = 1;
constexpr long kListEnded = 5;

// One level's skip header in a word-mode list: where the span that it heads ends.
struct SegmentHeaderT {
  PlaceT target = kNowhere;  // the span's last hit; nowhere when the span is incomplete
  uint64_t endBit = 0;
  uint64_t endIndex = 0;  // hits of the list up to there
};

// Decodes one list of a partition at a time: a key's postings, or the document weights. Whatever
// the bytes say, the hits that it delivers ascend strictly and stay within the list's description.
class ZARN_API IndexDecompressorT {
 public:
  IndexDecompressorT();
  IndexDecompressorT(const IndexDecompressorT&) = delete;
  IndexDecompressorT& operator=(const IndexDecompressorT&) = delete;
  virtual ~IndexDecompressorT();

  // Opens a list. Inline bytes are copied; a list on disk is read through a view of `file`, which
  // must stay open. Both give 1, or 0 on failure.
  long StartDecompression(FileClassT* file, const WordIndexInfoT& info);
  // Moves on to another list of the same file, keeping the view and what has been read ahead.
  long StartNextDiskIndex(const WordIndexInfoT& info);
  BooleanT DecoderStarted() const;

  // Postings of any mode, a block of up to 16 at a time. Decodes the next block, or the first that
  // reaches `wanted`, passing over the ones before it undecoded. Only the list's last block can be
  // delivered without reaching `wanted`.
  long NextBlock(PlaceT wanted = 0);
  std::span<TermInstanceT> Block() { return {block_.data(), blockSize_}; }
  uint32_t ItemsDelivered() const { return itemsDelivered_; }

  // Postings one at a time; not to be mixed with NextBlock.
  // Record and idf mode. The second always moves on, and ignores the position.
  long GetRecordRM(TermInstanceT& hit);
  long GetRecordStartingAtRM(TermInstanceT& hit, unsigned long record, unsigned long position);
  // Word mode: the next hit when `record` is 0, else the first at or after the place, which may be
  // the one delivered last. Writes only the hit's record and position.
  long NextWordHit(TermInstanceT* hit, unsigned long record, unsigned long position);
  // Reads the skip headers of the full block that comes next. Gives 1, or 0 on failure.
  long ReadSegmentHeaders();

  // The document weights. Records are asked for in ascending order; 0 means the next one.
  void SetDocumentWeightInfo(const float& maximum, const float& minimum, const float& base);
  long NextDocWeight(float* weight, unsigned long* wordCount, unsigned long record);
  // The same in two steps, for a caller that keeps what it has worked out for each code.
  long NextDocWeightCode(uint32_t& code, uint32_t& wordCount, uint32_t record);
  float DocWeightOfCode(uint32_t code) const;

  // Lists of per-record counts and weights, which no partition holds. Whichever is called first
  // reads the header: GetTermCountAt one that stores the weights' scale, GetTermCount one that
  // leaves it to SetDocumentWeightInfo. A record already passed gives the last entry again.
  long GetTermCount(unsigned long& count, float& weight);
  long GetTermCountAt(unsigned long& count, const unsigned long& record, float& weight);

  // The older word-mode lists, which no partition holds. The first gives the first hit at or after
  // the place, which may be the one delivered last. The second does nothing.
  long GetNextHitStartingAtWM(TermInstanceT& hit, unsigned long record, unsigned long position);
  long GetRecordStartingAtWM(TermInstanceT& hit, unsigned long record, unsigned long position);

  uint16_t mode = 0;

 private:
  static constexpr size_t kReadBufferSize = 4096;

  // The state of the list forms that are not postings.
  struct WeightListT {
    uint64_t firstBlockBit = 0;
    uint32_t blockBits = 0;
  };
  struct CountListT {
    uint32_t blockEntries = 0;  // 0 until the header has been read
    uint32_t codeBits = 0;
    uint32_t entriesLeft = 0;  // in the current block
    uint64_t blockEndBit = 0;
    uint32_t count = 0;  // of the entry read last
    uint32_t code = 0;
  };
  struct OlderWordListT {
    PlaceT segmentEnd = kNowhere;  // the last hit of a full segment
    uint32_t groupHitsLeft = 0;
  };

  void BeginList(const WordIndexInfoT& info);
  long Damaged();
  long AcceptBlock(uint32_t size, bool sound);
  long DeliverHitAt(PlaceT wanted);
  long NextRecordSegment(PlaceT wanted);
  template <bool kCounted>
  uint64_t ReadRecords(uint32_t count);
  long NextWordBlock(PlaceT wanted);
  bool ReadWordBody(uint32_t count);
  bool ReadDocWeightHeader();
  bool ReadCountListHeader(bool withScale);
  long DeliverTermCount(uint32_t record, bool withScale, unsigned long& count, float& weight);
  PlaceT ReadOlderSegmentStart();
  PlaceT ReadOlderHit();

  BioT bitReader_;
  bool started_ = false;
  bool damaged_ = false;
  uint32_t itemsTotal_ = 0;
  uint32_t itemsDelivered_ = 0;  // decoded or passed over
  uint32_t highestRecord_ = 0;
  PlaceT lastPlace_ = 0;  // of the last of those items

  std::array<TermInstanceT, kHitsPerBlock> block_;
  size_t blockSize_ = 0;
  size_t blockHitIndex_ = 0;  // hits of the block delivered one at a time
  std::array<SegmentHeaderT, kSkipLevels> skipEntries_;

  float weightMaximum_ = 0;
  float weightMinimum_ = 0;
  float weightBase_ = 0;
  WeightListT weightList_;
  CountListT countList_;
  OlderWordListT olderWordList_;

  std::optional<FileClassT> file_;
  // Most lists are inline, and a wildcard holds many decoders, so this one is made only when
  // needed.
  std::unique_ptr<unsigned char[]> readBuffer_;
  unsigned char copyArea_[kMaxKeyLength];  // an inline list is part of a dictionary value
};
