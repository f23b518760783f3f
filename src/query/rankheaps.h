#pragma once

#include <cstdint>
#include <vector>

#include "read/vector.h"

// Heaps for hosts that rank records themselves. Each keeps `count` values in slots 1 to `count`,
// the smallest in slot 1, and each DeleteMin gives 1, or 0 when the heap is empty.

// Vectors by the record of their current hit. The heap does not own them.
class ZARN_API IndexManHeapT {
 public:
  IndexManHeapT();

  // Gives 1.
  long InsertIntoVectorHeap(QueryVectorBaseT* vector);
  long DeleteMinFromVectorHeap();
  void Clear();
  // Deletes the vectors and leaves their slots null; `count` stays until Clear.
  void FreeAllVectors();

  uint32_t count = 0;
  std::vector<QueryVectorBaseT*> slots;
};

struct RankedRecList {
  uint32_t record;
  float score;
};

// For qsort over RankedRecList: the higher score first.
ZARN_API int heapcompare(const void* a, const void* b);

// The best `capacity` - 1 of the candidates offered.
class ZARN_API RankedHeapT {
 public:
  explicit RankedHeapT(unsigned long capacity);

  // Gives 1, whether the candidate is taken or passed over. After more offers than its capacity,
  // a full heap of positive scores refuses all others with -1.
  long InsertIntoHeap(const RankedRecList* candidate);
  long DeleteMinFromHeap();

  uint32_t count = 0;
  uint32_t capacity;
  std::vector<RankedRecList> entries;
  float highestScore = 0;
  uint32_t offers = 0;
};

struct RankingElementT {
  ZARN_INLINE_API bool operator>(const RankingElementT& other) const { return score > other.score; }
  ZARN_INLINE_API bool operator<(const RankingElementT& other) const { return score < other.score; }

  uint32_t record;
  float score;
};

// For qsort over RankingElementT: the higher score first, then the higher record. Never 0.
ZARN_API int RankingElementCompare(const void* a, const void* b);

// The best records, up to a maximum that is 0 until it is set.
class ZARN_API RankingHeapT {
 public:
  void SetMaxRankedSearchResults(unsigned long maximum, long* status);
  void StartInsertions();
  // Sets the status only when memory runs out.
  void InsertRecord(unsigned long record, float score, long* status);
  // Adds the element whatever the maximum. Gives 1.
  long InsertRecordIntoHeap(RankingElementT element);
  long DeleteMinFromHeap();
  // Sorts the elements by RankingElementCompare; they are no heap until StartInsertions.
  void EndInsertions();

  std::vector<RankingElementT> elements;
  uint32_t count = 0;
  uint32_t capacity = 0;  // the maximum plus 1
};
