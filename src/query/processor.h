#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "query/result.h"
#include "read/uncompressed.h"
#include "storage/tournament.h"

// The most inputs that an operator takes, and the number at which ProcessVector says kFull.
constexpr size_t kMaxOperands = 2048;
constexpr size_t kOperandBatch = 1024;

// Whether a host that gathers an operator's inputs has all that it takes.
constexpr bool TakesNoMore(unsigned long operatorCode, size_t inputs) {
  return inputs >= kMaxOperands || (inputs == 2 && (operatorCode == '!' || operatorCode == '^'));
}

// The phraseOffset with which a host marks an input that has ended.
constexpr uint32_t kExhausted = UINT32_MAX;

struct RecWrdT {
  uint32_t record;
  uint32_t word;
};

// An input's entry in a tournament: its place above its leaf, so that one comparison without a
// branch orders by place and gives a tie to the input entered first.
__extension__ using EntrantT = unsigned __int128;
constexpr EntrantT Entrant(PlaceT place, size_t leaf) { return EntrantT{place} << 64 | leaf; }
constexpr PlaceT PlaceOf(EntrantT entrant) { return static_cast<PlaceT>(entrant >> 64); }
constexpr size_t LeafOf(EntrantT entrant) { return static_cast<size_t>(entrant); }

// The operators over hit vectors. For each: InitHeap, ProcessVector for every input, the operator.
//
// An operator reads its inputs forward from where they stand and never deletes them. A null input
// is one without hits. The result is a new vector without deleted records, which belongs to the
// caller and is not rewound; null beside a status that is not negative means no hits.
class ZARN_API QueryProcessorT {
 public:
  // A hit is left out when the set holds its record plus recordBase. The set may be null.
  QueryProcessorT(unsigned long records, const ZarnRecordDeleterT* deleter,
                  unsigned long recordBase);

  void InitHeap();
  // Both give 1; 100 for the input that completes a batch; 0 when there is no room for it.
  long ProcessVector(QueryVectorBaseT* vector, long* status);
  long HeapInsertInitialKey(QueryVectorBaseT* vector);

  // The first input.
  QueryVectorBaseT* ProcessCopy(long* status);
  // Adds the rest of `in` to `out`.
  void CopyAll(UncompressedQueryVectorT* out, QueryVectorBaseT* in, long* status);
  // Every hit, each place once.
  QueryVectorBaseT* ProcessOr(long* status);
  // The hits in records that all inputs hit, or all but `missing` of them.
  QueryVectorBaseT* ProcessAnd(unsigned long missing, long* status);
  QueryVectorBaseT* ProcessNonFuzzyAnd(long* status);
  // The first input's hits in records that no later one hits. The result comes rewound.
  QueryVectorBaseT* ProcessNot(long* status);
  QueryVectorBaseT* Not(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status);
  // The hits in records that exactly one input hits.
  QueryVectorBaseT* ProcessXOR(long* status);
  // The hits of the inputs wherever they stand one after the other. The arguments are not used.
  QueryVectorBaseT* ProcessPhrase2(QueryVectorBaseT*, QueryVectorBaseT*, long* status);
  // The hits of two inputs that lie at most `distance` apart.
  QueryVectorBaseT* ProcessProximity(unsigned long distance, long* status);
  // The hits inside every stretch from a position to `window` beyond it that all inputs hit.
  QueryVectorBaseT* ProxList(unsigned long window, long* status);
  // The first input's hits inside the fields whose marks are the second.
  QueryVectorBaseT* ProcessFieldMember(long* status);
  // The hits inside those fields that all inputs hit, or all but `missing`, or with `any` just one.
  QueryVectorBaseT* ProcessFieldAnd(QueryVectorBaseT* field, unsigned long missing, BooleanT any,
                                    long* status);

  // For hosts that write operators of their own; the ones above need none of this.

  // A tournament of the inputs, which HeapStart plays once all are entered. Its top is the input
  // that stands first, the earliest entered among equals, or null when none is left. The top's
  // matchCount is the number of inputs in its record. ProcessCopy copies the top and takes it out.
  void HeapStart();
  QueryVectorBaseT* GetSmallestVector() const;
  // To be called when the top has moved forward.
  void HeapReInsertKey();
  // Takes the top out, without deleting it.
  void HeapDeleteLastKey();
  // Deletes every input that has not been taken out.
  void HeapDeleteAllVectors();

  // A second heap, of any vectors, by their current hits. InitHeap empties it too. Both changes
  // give 1, or 0 when there is nothing to take out.
  long InsertIntoVectorHeap(QueryVectorBaseT* vector);
  long DeleteMinFromVectorHeap();
  QueryVectorBaseT* TopOfVectorHeap() const;

  // ProcessXOR of two vectors, rewound; ProcessOr; ProcessPhrase2.
  QueryVectorBaseT* Xor(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status);
  QueryVectorBaseT* ProcessEasyRank(long* status);
  QueryVectorBaseT* ProcessPhrase(unsigned long, long* status);

  // Copies the inputs to both arrays and numbers their phraseOffsets. Gives the pivot, the first
  // of those with the fewest records; null when an input is.
  QueryVectorBaseT* LoadPhraseArray(QueryVectorBaseT** toAlign, QueryVectorBaseT** toOutput);
  // 1 when none of the n words is null or empty, else 0.
  long CheckThatPhraseMayExist(QueryVectorBaseT* const* words, unsigned long n) const;
  // Moves a word to where the pivot's hit needs it and gives 1. Failing that, it moves the pivot
  // on and gives 2. Gives -1 when either ends or fails.
  long AdvanceToPhrasePosition(QueryVectorBaseT* word, QueryVectorBaseT* pivot, long* status);
  // A start for the phrase that the word furthest on suggests, with a position of at least n.
  void FindPhraseHighestPoint(RecWrdT* point, QueryVectorBaseT* const* words,
                              unsigned long n) const;

  // Writes the record and position of the input that stands last; zeros without one.
  void GetHighestVector(TermInstanceT* highest) const;
  // Of an array that LoadPhraseArray filled, the vector that stands first and is not kExhausted.
  QueryVectorBaseT* GetSmallest(QueryVectorBaseT* const* vectors) const;
  // 1 when the hit lies in the window that ends at `end`; 0 elsewhere in that record; else -1.
  long WithinRange(unsigned long window, const TermInstanceT* hit, const TermInstanceT* end) const;
  // Moves the inputs up to that window, and answers in the same way for the first that misses it.
  // Inputs that end leave kEndOfVector and do not count, unless all do. A window that would begin
  // before its record is moved forward.
  long NearEnough(unsigned long window, TermInstanceT* end, long* status);

  // Moves the vectors of the second heap up to a place. Those that end leave the heap.
  void AdvanceAllVectorsToPoint(unsigned long record, unsigned long position, long* status);
  // Reads the first occurrence of a field that does not end before a place. One that is left open
  // ends at 0xFFFFFFFF. Gives 1; 0 for the field's last, or a null field; -1 without one.
  long AdvanceFieldToPosition(QueryVectorBaseT* field, unsigned long record, unsigned long position,
                              unsigned long* fieldRecord, unsigned long* start, unsigned long* end,
                              long* status);
  // If at least `required` vectors of the second heap stand in the record before `end`, moves their
  // hits up to there into the result.
  void OutputMatchingFieldHits(UncompressedQueryVectorT* result, unsigned long record,
                               unsigned long end, unsigned long required, long* status);

 private:
  QueryVectorBaseT* Subtract(QueryVectorBaseT* kept, std::span<QueryVectorBaseT* const> removed,
                             long* status);
  QueryVectorBaseT* InsideFields(std::span<QueryVectorBaseT* const> inputs, QueryVectorBaseT* field,
                                 size_t needed, long* status);
  // How many inputs must hit when `missing` of them need not: at least one.
  size_t Needed(unsigned long missing) const {
    return missing < inputs_.size() ? inputs_.size() - missing : 1;
  }
  QueryVectorBaseT* Input(size_t leaf) const {
    return leaf < inputs_.size() ? inputs_[leaf] : nullptr;
  }

  void ReplaceTop(QueryVectorBaseT* vector);
  void PublishMatchCount();

  std::vector<QueryVectorBaseT*> inputs_;
  LiveRecordsT live_;

  // Only hosts use these.
  struct HostTournamentT : TournamentT<EntrantT> {
    std::map<uint32_t, uint32_t> inputsInRecord;
  };
  std::optional<HostTournamentT> tournament_;  // from HeapStart on
  std::vector<QueryVectorBaseT*> vectorHeap_;  // by std::push_heap, the first in place in front
};

// For qsort over pointers to vectors: null ones first, then those with fewer records.
ZARN_API int PhraseSortCompare1(const void* a, const void* b);
