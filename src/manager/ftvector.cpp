// The C functions for hit vectors.
#include <algorithm>

#include "query/processor.h"
#include "read/uncompressed.h"

namespace {

// What a processor of the host's vectors is told of an index that it does not have.
constexpr unsigned long kNominalRecords = 10;

// Every vector that the C interface hands out is one; null for any other.
UncompressedQueryVectorT* AsUncompressed(QueryVectorBaseT* vector) {
  // The kind tag is what makes the cast below valid, so it must be tested first. Null and a
  // foreign kind give the same null result.
  if (!vector || vector->kind != kUncompressedVectorKind) return nullptr;
  return static_cast<UncompressedQueryVectorT*>(vector);
}

// Where the host wants a hit.
struct HitOutputsT {
  unsigned long* record;
  unsigned long* position;
  unsigned long* count;
  float* weight;

  // Writes all four outputs without a null test, so the host must supply every pointer.
  void Take(const TermInstanceT& hit) const {
    *record = hit.record;
    *position = hit.position;
    *count = hit.occurrences;
    *weight = hit.weight;
  }
};

// Gives the hit that the vector stands on after the step.
template <class Step>
void Walk(const QueryVectorBaseT* vector, HitOutputsT outputs, long* status, Step step) {
  *status = vector ? kOk : kEndOfVector;
  // The step does not run for a null or empty vector, so steps may use the vector unchecked. Both
  // give a blank hit, but status differs: kEndOfVector for null, kOk for empty.
  if (!vector || vector->numRecords == 0) return outputs.Take({});
  Shielded(status, step);
  // current is read after the step because the step may have moved it. When the step fails, the
  // outputs keep what the host had in them.
  if (*status >= 0) outputs.Take(*vector->current);
}

// The same for the steps that only a vector which holds its hits can take.
template <class Step>
void WalkHeld(QueryVectorBaseT* vector, HitOutputsT outputs, long* status, Step step) {
  // The kind is tested inside the step, after Walk has dealt with null and empty vectors. So
  // kNotAnIndex is given only for a vector that has records but is of another kind.
  Walk(vector, outputs, status, [&] {
    UncompressedQueryVectorT* const held = AsUncompressed(vector);
    return held ? step(*held) : Fail(status, kNotAnIndex);
  });
}

// Feeds the inputs to a processor in the order a, b and lets apply combine them. The order matters
// to ftVectorNot, which takes b away from a.
template <class Operator>
QueryVectorBaseT* Combine(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status, Operator apply) {
  return Guarded(status, [&] {
    QueryProcessorT processor(kNominalRecords, nullptr, 0);
    processor.ProcessVector(a, status);
    // One vector cannot be read as two inputs, and with itself it gives its own hits.
    if (b != a) processor.ProcessVector(b, status);
    // Rewound so that the host starts reading at the first hit.
    return Rewound(apply(processor), status);
  });
}

}  // namespace

// release() hands the vector to the host, which frees it with ftDeleteResultVector.
QueryVectorBaseT* ftCreateResultVector(long* status) {
  return Guarded(status, [&] { return MakeResult(status, kHostBlockBytes).release(); });
}

void ftDeleteResultVector(QueryVectorBaseT* vector, long* status) {
  Guarded(status, [&] { delete vector; });
}

void ftVectorAddHit(QueryVectorBaseT* vector, unsigned long record, unsigned long position,
                    float weight, long* status) {
  UncompressedQueryVectorT* const held = AsUncompressed(vector);
  if (!held) return Fail(status, kNotAnIndex);
  // Too large a number is refused, not clamped, since clamping would file the hit under another
  // record. Where unsigned long has 64 bits, 4294967295 passes and 4294967296 does not. After this
  // test Clamp32 only changes the type.
  if (!Fits32(record) || !Fits32(position)) return Fail(status, kBadParameter);
  // Each hit added by the host counts as one occurrence.
  const TermInstanceT hit{Clamp32(record), Clamp32(position), weight, 1};
  Guarded(status, [&] { held->AddInstance(&hit, status); });
}

void ftNumHits(const QueryVectorBaseT* vector, unsigned long* total, unsigned long* records,
               unsigned long* hits, long* status) {
  *status = kOk;
  *total = *records = *hits = 0;
  if (!vector) return;
  // A ranked vector is counted by the hits it holds: with 50 stored, all three outputs are 50. An
  // unranked one with 3 records and 8 hits gives a total of 8. The kind is tested first because
  // ranked exists only in the derived class.
  const bool ranked = vector->kind == kUncompressedVectorKind &&
                      static_cast<const UncompressedQueryVectorT*>(vector)->ranked;
  *records = ranked ? vector->numStoredHits : vector->numRecords;
  *hits = ranked ? vector->numStoredHits : vector->numHits;
  *total = std::max(*records, *hits);
}

void ftVectorRewind(QueryVectorBaseT* vector, long* status) {
  Guarded(status, [&] {
    if (vector) vector->Rewind(status);
  });
}

void ftVectorCurrentHit(const QueryVectorBaseT* vector, unsigned long* record,
                        unsigned long* position, unsigned long* count, float* weight,
                        long* status) {
  // The empty step moves nothing, so the same hit can be asked for repeatedly.
  Walk(vector, {record, position, count, weight}, status, [] {});
}

void ftVectorNextHit(QueryVectorBaseT* vector, unsigned long* record, unsigned long* position,
                     unsigned long* count, float* weight, long* status) {
  // NextHit belongs to the base class, so this works for any kind of vector, unlike the three
  // steps below.
  Walk(vector, {record, position, count, weight}, status, [&] { vector->NextHit(status); });
}

void ftVectorNextRecord(QueryVectorBaseT* vector, unsigned long* record, unsigned long* position,
                        unsigned long* count, float* weight, long* status) {
  WalkHeld(vector, {record, position, count, weight}, status,
           [&](UncompressedQueryVectorT& held) { held.NextRecord(status); });
}

void ftVectorPreviousHit(QueryVectorBaseT* vector, unsigned long* record, unsigned long* position,
                         unsigned long* count, float* weight, long* status) {
  // Needed only to satisfy PreviousHit; the outputs are taken from the vector's current hit.
  HitRecT hit;
  WalkHeld(vector, {record, position, count, weight}, status,
           [&](UncompressedQueryVectorT& held) { held.PreviousHit(&hit, status); });
}

void ftVectorPreviousRecord(QueryVectorBaseT* vector, unsigned long* record,
                            unsigned long* position, unsigned long* count, float* weight,
                            long* status) {
  WalkHeld(vector, {record, position, count, weight}, status,
           [&](UncompressedQueryVectorT& held) { held.PreviousRecord(status); });
}

QueryVectorBaseT* ftVectorAnd(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status) {
  return Combine(a, b, status,
                 [&](QueryProcessorT& inputs) { return inputs.ProcessAnd(0, status); });
}

QueryVectorBaseT* ftVectorOr(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status) {
  return Combine(a, b, status, [&](QueryProcessorT& inputs) { return inputs.ProcessOr(status); });
}

QueryVectorBaseT* ftVectorNot(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status) {
  // Combine reads equal inputs once and would return the vector's own hits, which is wrong here,
  // as a vector without itself is empty. Null in place of a keeps the two inputs distinct.
  return Combine(a == b ? nullptr : a, b, status,
                 [&](QueryProcessorT& inputs) { return inputs.ProcessNot(status); });
}
