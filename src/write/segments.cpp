// The segments of record-mode and idf-mode lists. The two differ only in the count behind a record.
#include <cstdio>

#include "write/compressor.h"

namespace {

uint32_t& RecordOf(RecordOutT& element) { return element; }
uint32_t& RecordOf(IdfOutTotalT& element) { return element.record; }

void PutCount(auto&, RecordOutT) {}
void PutCount(auto& bits, IdfOutTotalT element) { bits.PutGamma(element.count); }

template <class Sink, class Element>
void PutGaps(Sink& bits, Element* elements, size_t count) {
  for (size_t i = 1; i <= count; ++i) {
    bits.PutDelta(RecordOf(elements[i]) - RecordOf(elements[i - 1]));
    PutCount(bits, elements[i]);
  }
}

// The list writer never gives cause for this; a host that calls a coder itself may.
template <class Element>
void ReportDisorder(Element* elements, size_t count) {
  for (size_t i = 1; i <= count; ++i) {
    const uint32_t record = RecordOf(elements[i]);
    const uint32_t last = RecordOf(elements[i - 1]);
    if (record > last) continue;
    std::printf("\nRecordNum: %d, Last: %d", static_cast<int>(record), static_cast<int>(last));
  }
}

// A full segment leads with its length and its last element, so that a reader can pass over it.
template <class Element>
bool PutSegment(BioT& bits, Element* elements, size_t count) {
  const bool full = count == kRecordsPerSegment;
  const size_t gaps = full ? count - 1 : count;
  ReportDisorder(elements, gaps);
  bits.PutBit(full);
  if (full) {
    BitCounterT length;
    PutGaps(length, elements, gaps);
    bits.PutDelta(length.bits);
    bits.PutDelta(RecordOf(elements[count]));
    PutCount(bits, elements[count]);
  }
  PutGaps(bits, elements, gaps);
  if (full) RecordOf(elements[0]) = RecordOf(elements[count]);
  return bits.Ok();
}

}  // namespace

bool IndexCompressorT::CompressRecordSegment(BioT* bits, RecordOutT* records, unsigned long count) {
  return PutSegment(*bits, records, count);
}

bool IndexCompressorT::CompressIdfSegment(BioT* bits, IdfOutTotalT* records, unsigned long count) {
  return PutSegment(*bits, records, count);
}
