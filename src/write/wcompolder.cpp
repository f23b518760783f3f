// The older word-mode segments, and a log for measurements. Only hosts call these.
#include <cstdio>

#include "write/compressor.h"

namespace {

constexpr int kSeekErrorLine = 89;

// While this is 0, the next call empties the log; afterwards calls append.
unsigned measurementsLogged = 0;

// Everything is coded against element 0, the last hit of the segment before. The last hit of a full
// segment is not in its body.
template <class Sink>
void PutOlderBody(Sink& bits, const WordOutT* hits, size_t count) {
  if (count == 0) return;
  // Hits are in record order, so if the last is in element 0's record, so are those between.
  const bool sameRecord = hits[count].record == hits[0].record;
  const size_t last = count == kHitsPerSegment ? count - 1 : count;
  bits.PutBit(!sameRecord);
  for (size_t first = 1, end = 1; first <= last; first = end) {
    while (end <= last && hits[end].record == hits[first].record) ++end;
    const uint32_t gap = hits[first].record - hits[first - 1].record;
    if (!sameRecord) {
      // The first group may go on with element 0's record, so its gap can be 0 and is coded one
      // higher. After record 7, the records 7, 7, 9 give gap 1 with size 2, then gap 2 with size
      // 1.
      bits.PutDelta(first == 1 ? gap + 1 : gap);
      bits.PutGamma(end - first);
    }
    for (size_t i = first; i < end; ++i) {
      // A new record counts positions from 0. A first group that continues element 0's record
      // counts from element 0's position.
      bits.PutDelta(hits[i].position - (i == first && gap > 0 ? 0 : hits[i - 1].position));
    }
  }
}

}  // namespace

unsigned long IndexCompressorT::MeasureWordSegment(const WordOutT* hits, unsigned long count) {
  BitCounterT length;
  PutOlderBody(length, hits, count);
  return length.bits;
}

bool IndexCompressorT::CompressWordSegment(BioT* bits, WordOutT* hits, unsigned long count) {
  const bool full = count == kHitsPerSegment;
  bits->PutBit(full);
  if (full) {
    const WordOutT& target = hits[count];
    const bool sameRecord = target.record == hits[0].record;
    bits->PutDelta(MeasureWordSegment(hits, count));
    // This bit is 1 for the same record, the reverse of the bit that opens the body.
    bits->PutBit(sameRecord);
    if (!sameRecord) bits->PutDelta(target.record - hits[0].record);
    bits->PutDelta(target.position - (sameRecord ? hits[0].position : 0));
  }
  PutOlderBody(*bits, hits, count);
  // Leaves the last hit as the base for the next segment, so segments must be coded in order
  // through the same array. A count of 0 changes nothing.
  hits[0] = hits[count];
  return bits->Ok();
}

void logmeasurements(int a, int b, int c, int d, int e, int f, int g) {
  FILE* const log = std::fopen("wcomp.log", measurementsLogged == 0 ? "wt+" : "at+");
  if (!log) return;
  if (std::fseek(log, 0, SEEK_END) != 0) {
    std::printf("Error Seeking: %s:%d", "wcomp", kSeekErrorLine);
  }
  std::fprintf(log, "\n%d:%d:%d %d,%d %d,%d", a, b, c, d, e, f, g);
  std::fclose(log);
  // Only a log that was opened counts, so a failed first call leaves the emptying to the next.
  ++measurementsLogged;
}
