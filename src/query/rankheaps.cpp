/*
 * Keeps the smallest value of a binary heap in slot 1, where the next one to take or give up is
 * found at once. PushSlot and PopSlot serve three heaps, which differ in their order and in what
 * happens when full: the vector heap just grows, while the score heaps give up their lowest entry
 * for a better one. For RankingHeapT, the maximum comes first, then StartInsertions, the records
 * and EndInsertions.
 */
#include "query/rankheaps.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// Slot 0, which is never used, and slot 1, which a host may read even when the heap is empty.
constexpr size_t kFirstSlots = 2;

constexpr long kRefused = -1;
constexpr double kRefusalRatio = 1.3;

// `greater(a, b)` says that a comes out after b. A heap grows as it is filled.
template <class T, class Greater>
void PushSlot(std::vector<T>& slots, uint32_t& count, T value, Greater greater) {
  const size_t end = size_t{count} + 2;
  if (slots.size() < end) slots.resize(end);
  slots[++count] = value;
  std::push_heap(slots.data() + 1, slots.data() + end, greater);
}

// Takes out the value in slot 1 and clears the slot that falls free. False when there is none.
template <class T, class Greater>
bool PopSlot(std::vector<T>& slots, uint32_t& count, Greater greater) {
  if (count == 0) return false;
  // The smallest value moves to the last slot in use, which is then cleared, so FreeAllVectors
  // cannot delete a vector that was taken out.
  std::pop_heap(slots.data() + 1, slots.data() + 1 + count, greater);
  slots[count--] = T{};
  return true;
}

bool InLaterRecord(const QueryVectorBaseT* a, const QueryVectorBaseT* b) {
  return a->current->record > b->current->record;
}

bool ScoresHigher(const RankedRecList& a, const RankedRecList& b) { return a.score > b.score; }

bool RanksBefore(const RankingElementT& a, const RankingElementT& b) {
  return std::tie(a.score, a.record) > std::tie(b.score, b.record);
}

// A capacity of 10 has room up to a count of 8, so at most 9 are held. Capacities 0 and 1 hold
// nothing.
bool HasRoom(uint32_t count, uint32_t capacity) { return uint64_t{count} + 1 < capacity; }

}  // namespace

IndexManHeapT::IndexManHeapT() : slots(kFirstSlots) {}

long IndexManHeapT::InsertIntoVectorHeap(QueryVectorBaseT* vector) {
  PushSlot(slots, count, vector, InLaterRecord);
  return 1;
}

// After FreeAllVectors the count still covers null slots, which InLaterRecord would dereference,
// so they are dropped first.
long IndexManHeapT::DeleteMinFromVectorHeap() {
  while (count > 0 && !slots[count]) --count;
  return PopSlot(slots, count, InLaterRecord);
}

void IndexManHeapT::Clear() {
  while (count > 0) slots[count--] = nullptr;
}

void IndexManHeapT::FreeAllVectors() {
  for (QueryVectorBaseT*& slot : slots) {
    const OwnedVectorT vector(slot);
    slot = nullptr;
  }
}

int heapcompare(const void* a, const void* b) {
  const auto& first = *static_cast<const RankedRecList*>(a);
  const auto& second = *static_cast<const RankedRecList*>(b);
  // Scores 2 and 5 give 1 - 0 = 1, which puts the 5 first; equal scores give 0.
  return ScoresHigher(second, first) - ScoresHigher(first, second);
}

RankedHeapT::RankedHeapT(unsigned long capacity)
    : capacity(Clamp32(capacity)), entries(kFirstSlots) {}

long RankedHeapT::InsertIntoHeap(const RankedRecList* candidate) {
  ++offers;
  if (count == 0 || candidate->score > highestScore) highestScore = candidate->score;
  if (!HasRoom(count, capacity)) {
    if (count == 0) return 1;
    // Among positive scores the lowest over the highest is at most 1, hence below the ratio. With
    // capacity 10, nine offers fill the heap, the tenth may still replace the lowest, and the
    // eleventh is refused.
    if (offers > capacity && entries[1].score / highestScore < kRefusalRatio) return kRefused;
    if (!ScoresHigher(*candidate, entries[1])) return 1;
    DeleteMinFromHeap();
  }
  PushSlot(entries, count, *candidate, ScoresHigher);
  return 1;
}

long RankedHeapT::DeleteMinFromHeap() { return PopSlot(entries, count, ScoresHigher); }

int RankingElementCompare(const void* a, const void* b) {
  const auto& first = *static_cast<const RankingElementT*>(a);
  const auto& second = *static_cast<const RankingElementT*>(b);
  return RanksBefore(second, first) ? 1 : -1;
}

void RankingHeapT::SetMaxRankedSearchResults(unsigned long maximum, long* status) {
  *status = kOk;
  // Adding in 64 bits keeps the largest maximum from wrapping round to 0, which would leave no
  // room.
  capacity = Clamp32(uint64_t{Clamp32(maximum)} + 1);
}

void RankingHeapT::StartInsertions() { count = 0; }

void RankingHeapT::InsertRecord(unsigned long record, float score, long* status) {
  const RankingElementT element{Clamp32(record), score};
  if (!HasRoom(count, capacity)) {
    // Only scores are compared here, so a record that ties with the lowest is passed over,
    // whatever its number.
    if (count == 0 || !(element > elements[1])) return;
    DeleteMinFromHeap();
  }
  Shielded(status, [&] { InsertRecordIntoHeap(element); });
}

long RankingHeapT::InsertRecordIntoHeap(RankingElementT element) {
  PushSlot(elements, count, element, std::greater<>());
  return 1;
}

long RankingHeapT::DeleteMinFromHeap() { return PopSlot(elements, count, std::greater<>()); }

void RankingHeapT::EndInsertions() {
  // Without insertions the vector may have no slots at all, and then there is no slot 1 to point
  // to.
  if (count > 0) std::stable_sort(elements.data() + 1, elements.data() + 1 + count, RanksBefore);
}
