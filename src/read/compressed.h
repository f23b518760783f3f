#pragma once

#include "read/decompressor.h"
#include "read/vector.h"

// The hits of one key in one partition, decoded as they are walked. It moves forward only, and is
// empty until it is hooked to a list.
class ZARN_API CompressedQueryVectorT : public QueryVectorBaseT, public IndexDecompressorT {
 public:
  explicit CompressedQueryVectorT(long* status);
  ~CompressedQueryVectorT() override;

  // Decodes nothing yet: NextHit steps to the first hit.
  void HookVectorToIndex(FileClassT* file, const WordIndexInfoT& info, long* status);

  void NextHit(long* status) override;
  // Given a place that the current hit has reached already, it stays in word mode and moves to the
  // next record in the others, which also ignore the position.
  void NextHit(unsigned long record, unsigned long position, long* status) override;
  // Does nothing.
  void Rewind(long* status) override;
  uint32_t HitIndex() const override;

 private:
  bool TakeBlock(PlaceT wanted, long* status);
};
