// The two heaps of the query processor, for hosts that write operators of their own.
#include <algorithm>

#include "query/processor.h"

namespace {

// Loses to every input, and its leaf names none.
constexpr EntrantT kAbsent = Entrant(kNowhere, SIZE_MAX);

EntrantT EntrantOf(const QueryVectorBaseT* vector, size_t leaf) {
  return vector ? Entrant(Place(*vector->current), leaf) : kAbsent;
}

// The library's heaps put the greatest on top; with the order reversed it is the earliest.
bool StandsLater(const QueryVectorBaseT* a, const QueryVectorBaseT* b) {
  return Place(*a->current) > Place(*b->current);
}

}  // namespace

void QueryProcessorT::HeapStart() {
  HostTournamentT tournament;
  tournament.Start(inputs_.size(), kAbsent,
                   [this](size_t leaf) { return EntrantOf(inputs_[leaf], leaf); });
  // Counts how many inputs stand in each record; PublishMatchCount reads the lowest one, which is
  // the top's.
  for (const QueryVectorBaseT* input : inputs_) {
    if (input) ++tournament.inputsInRecord[input->current->record];
  }
  tournament_ = std::move(tournament);
  PublishMatchCount();
}

QueryVectorBaseT* QueryProcessorT::GetSmallestVector() const {
  return tournament_ ? Input(LeafOf(tournament_->Top())) : nullptr;
}

void QueryProcessorT::HeapReInsertKey() { ReplaceTop(GetSmallestVector()); }

void QueryProcessorT::HeapDeleteLastKey() { ReplaceTop(nullptr); }

void QueryProcessorT::HeapDeleteAllVectors() {
  for (QueryVectorBaseT* input : inputs_) OwnedVectorT(input).reset();
  InitHeap();
}

// Called after the host has moved the top, so the record it left is read from the tournament's
// entry, not from the vector. With two inputs in record 5 and the top moved to 8, the count for 8
// becomes 1 and that for 5 falls to 1. A null vector empties the slot and deletes nothing.
void QueryProcessorT::ReplaceTop(QueryVectorBaseT* vector) {
  QueryVectorBaseT* const top = GetSmallestVector();
  if (!top) return;
  const EntrantT before = tournament_->Top();
  auto& inputsInRecord = tournament_->inputsInRecord;
  if (vector) ++inputsInRecord[vector->current->record];
  const auto left = inputsInRecord.find(RecordOf(PlaceOf(before)));
  // A count of 0 must go, or begin() could find a record that no input stands in.
  if (--left->second == 0) inputsInRecord.erase(left);

  // Another vector may lead next, and the old leader must not keep its count.
  top->matchCount = 1;
  inputs_[LeafOf(before)] = vector;
  tournament_->Replace(LeafOf(before), EntrantOf(vector, LeafOf(before)));
  PublishMatchCount();
}

void QueryProcessorT::PublishMatchCount() {
  QueryVectorBaseT* const top = GetSmallestVector();
  if (top) top->matchCount = tournament_->inputsInRecord.begin()->second;
}

long QueryProcessorT::InsertIntoVectorHeap(QueryVectorBaseT* vector) {
  vectorHeap_.push_back(vector);
  std::ranges::push_heap(vectorHeap_, StandsLater);
  return 1;
}

long QueryProcessorT::DeleteMinFromVectorHeap() {
  if (vectorHeap_.empty()) return 0;
  std::ranges::pop_heap(vectorHeap_, StandsLater);
  vectorHeap_.pop_back();
  return 1;
}

QueryVectorBaseT* QueryProcessorT::TopOfVectorHeap() const {
  return vectorHeap_.empty() ? nullptr : vectorHeap_.front();
}
