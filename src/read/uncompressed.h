#pragma once

#include <memory>
#include <span>

#include "read/vector.h"
#include "storage/tempfile.h"

// The bytes of hits that a vector keeps in memory, by what it is for.
constexpr unsigned long kResultBlockBytes = 102400;
constexpr unsigned long kHostBlockBytes = 4096;
constexpr unsigned long kEmptyBlockBytes = 100;

// A vector that holds its hits: one block of them in memory, the others in a temporary file.
// It is filled, then rewound, then walked either way. Until it is rewound it stands behind its last
// hit. A hit can be added at any time; it goes to the end, and the vector stays where it stands.
//
// Once the temporary file has failed, hits may be lost, and every move that needs it fails again.
class ZARN_API UncompressedQueryVectorT : public QueryVectorBaseT {
 public:
  // Reports kOutOfMemory when there is no room for the block; the vector is then only to be
  // deleted.
  UncompressedQueryVectorT(unsigned long blockBytes, long* status);
  ~UncompressedQueryVectorT() override;

  void NextHit(long* status) override;
  // Always moves at least one hit.
  void NextHit(unsigned long record, unsigned long position, long* status) override;
  void Rewind(long* status) override;
  uint32_t HitIndex() const override;

  // The backward steps set the status only on a failure, or to kEndOfVector on the first hit.
  virtual void PreviousHit(HitRecT* hit, long* status);
  // Stops on the last hit of the previous record.
  virtual void PreviousRecord(long* status);
  virtual void NextRecord(long* status);
  virtual void Current(HitRecT* hit, long* status) const;

  // Rewinds the source and adds its hits, with recordOffset added to their records. Leaves
  // kEndOfVector unless the source is empty.
  virtual void Append(QueryVectorBaseT* source, unsigned long recordOffset, long* status);
  virtual void AddInstance(const TermInstanceT* hit, long* status);
  // Adds many hits for little more than the price of copying them. Sets the status on failure only.
  void AddHits(std::span<const TermInstanceT> hits, uint32_t recordOffset, long* status);

  void SetRankedVectorFlag();

  uint32_t ranked = 0;

 private:
  bool Allocate(uint32_t slots, long* status);
  uint32_t HitsInBlock() const;
  uint32_t BlockIndex() const;
  void StandOn(uint32_t blockIndex);
  void Store(std::span<const TermInstanceT> hits, uint32_t recordOffset, TermInstanceT* slots);
  bool Spill(uint32_t firstHit, std::span<const TermInstanceT> hits, long* status);
  bool WriteBlockBack(long* status);
  bool LoadBlock(uint32_t blockBase, long* status);
  bool BreakDown(long code, long* status);

  TempFileT spillFile_;  // hit k at byte 16k, as it lies in memory
  std::unique_ptr<TermInstanceT[]> block_;
  uint32_t blockCapacity_;
  uint32_t slots_ = 0;       // allocated so far: a few at first, then the whole block
  uint32_t blockBase_ = 0;   // which hit the block's first slot holds
  bool blockDirty_ = false;  // the block holds hits that the file does not
  bool filling_ = true;      // not yet rewound or walked
  long failure_ = kOk;
};

// A new, empty vector; null with a negative status when it cannot be made.
std::unique_ptr<UncompressedQueryVectorT> MakeResult(long* status,
                                                     unsigned long blockBytes = kResultBlockBytes);
