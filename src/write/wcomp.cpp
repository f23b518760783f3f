// The segments of word-mode lists: blocks of hits, each behind the skip headers that it carries.
#include <algorithm>
#include <bit>

#include "write/compressor.h"

namespace {

// Sizes the skip table, so no caller may fill in more blocks than this.
constexpr size_t kBlocksPerSegment = kHitsPerSegment / kHitsPerBlock;
// The most bits that PutBody joins into one Put.
constexpr size_t kWidestPut = 56;

constexpr size_t BlocksPerSpan(size_t level) { return HitsPerSpan(level) / kHitsPerBlock; }

// Hits in groups by record, at most a block's worth. Each body counts from nothing, so it decodes
// without those before it.
//
// Where a group begins cannot be guessed, so every hit makes a group's head and masks it away if it
// needs none.
template <class Sink>
void PutBody(Sink& bits, const WeightedWordOutT* hits, size_t count) {
  // Takes 1 to 32 hits. For records 7, 7, 9 the bits are 110: hit 1 ends the first group and hit 2
  // the second. The top bit is set at once because the last hit has no successor to differ from.
  uint32_t groupEnds = 1 << (count - 1);  // a bit for each hit that is the last of its group
  for (size_t i = 1; i < count; ++i) groupEnds |= (hits[i].record != hits[i - 1].record) << (i - 1);
  // A single set bit means a single group. Its record is then written once, and starting `record`
  // from it makes every gap 0, so no hit gets a head.
  const bool oneRecord = std::has_single_bit(groupEnds);
  bits.PutBit(oneRecord);
  if (oneRecord) bits.PutDelta(hits[0].record);
  uint32_t record = oneRecord ? hits[0].record : 0;
  uint32_t position = 0;
  for (size_t i = 0; i < count; ++i, groupEnds >>= 1) {
    const uint32_t recordGap = hits[i].record - record;
    // All ones where a new record begins, otherwise 0. With several records the count starts from
    // 0, so the first hit gets a head only because record numbers are above 0.
    const uint64_t headMask = -uint64_t{recordGap != 0};
    // The shift in the loop keeps this hit at bit 0, so the zeros below the next set bit are the
    // hits that follow in its group. For 110 the size at hit 0 is 1 + 1 = 2.
    const uint32_t groupSize = std::countr_zero(groupEnds) + 1;
    const uint64_t head = (DeltaCode(recordGap) << GammaLength(groupSize) | groupSize) & headMask;
    const size_t headLength = (DeltaLength(recordGap) + GammaLength(groupSize)) & headMask;
    // Positions start again from 0 in a new record; within a record they count from the hit
    // before.
    const uint32_t gap = hits[i].position - (position & ~headMask);
    if (headLength + DeltaLength(gap) <= kWidestPut) [[likely]] {
      bits.Put(head << DeltaLength(gap) | DeltaCode(gap), headLength + DeltaLength(gap));
    } else {
      // A head and a gap too long for one Put go out in two, with the same bits in the same order.
      bits.Put(head, headLength);
      bits.PutDelta(gap);
    }
    record = hits[i].record;
    position = hits[i].position;
  }
}

// Runs the writing code itself against a counter, so a length cannot drift from what PutBody
// writes.
uint32_t BodyLength(const WeightedWordOutT* hits, size_t count) {
  BitCounterT length;
  PutBody(length, hits, count);
  return length.bits;
}

template <class Sink>
void PutSkipHeader(Sink& bits, const WordSkipCompressionTableT& block, size_t level) {
  // Record 0 marks a level with no whole span. Adding 1 lets it be coded as 1, and nothing follows
  // it.
  bits.PutDelta(block.record[level] + 1);
  if (block.record[level] == 0) return;
  bits.PutDelta(block.position[level]);
  bits.PutDelta(block.skipBits[level]);
}

void SetSkipHeader(WordSkipCompressionTableT& block, size_t level, const WeightedWordOutT& target,
                   uint32_t skipBits) {
  block.record[level] = target.record;
  block.position[level] = target.position;
  block.skipBits[level] = skipBits;
  // Lengths add up from level 0, so levels must be set in rising order. headerBits[2] covers the
  // headers of levels 0, 1 and 2.
  BitCounterT length{level > 0 ? block.headerBits[level - 1] : 0};
  PutSkipHeader(length, block, level);
  block.headerBits[level] = length.bits;
}

// Only bodies are measured. A higher span is the sum of four lower ones and the headers between.
void FillSkipTable(WordSkipCompressionTableT* table, const WeightedWordOutT* hits, size_t blocks) {
  for (size_t block = 0; block < blocks; ++block) {
    const WeightedWordOutT* const body = hits + block * kHitsPerBlock;
    table[block] = {};
    // The block's last hit is left out of the body, because the level 0 header carries it as the
    // target.
    SetSkipHeader(table[block], 0, body[kHitsPerBlock - 1], BodyLength(body, kHitsPerBlock - 1));
  }
  for (size_t level = 1; level < kSkipLevels; ++level) {
    const size_t step = BlocksPerSpan(level - 1);
    // Only whole spans get a header. With four blocks to a span and 6 blocks, blocks 0 to 3 get
    // one; block 4 keeps the zeros that PutSkipHeader writes as absent.
    for (size_t first = 0, end; (end = first + BlocksPerSpan(level)) <= blocks; first = end) {
      // The distance runs from the end of the first block's headers, so those are not counted.
      // With bodies of 100 bits and headers of 20, four blocks give 100 + 3 * (20 + 100) = 460.
      uint32_t skipBits = table[first].skipBits[level - 1];
      for (size_t block = first + step; block < end; block += step) {
        skipBits += table[block].headerBits[level - 1] + table[block].skipBits[level - 1];
      }
      SetSkipHeader(table[first], level, hits[end * kHitsPerBlock - 1], skipBits);
    }
  }
}

}  // namespace

bool IndexCompressorT::CompressWordIndexSegment(const WeightedWordOutT* hits, unsigned long count,
                                                unsigned long) {
  // A larger count would overrun the table.
  if (count > kHitsPerSegment) return false;
  // Element 0 is not coded; the segment's hits begin at element 1.
  const WeightedWordOutT* next = hits + 1;
  const size_t blocks = count / kHitsPerBlock;
  WordSkipCompressionTableT table[kBlocksPerSegment];
  if (blocks > 0) FillSkipTable(table, next, blocks);
  for (size_t block = 0; block < blocks; ++block, next += kHitsPerBlock) {
    // Highest level first, so that a reader meets the longest skip before the shorter ones.
    for (size_t level = kSkipLevels; level-- > 0;) {
      if (block % BlocksPerSpan(level) == 0) PutSkipHeader(postingsWriter, table[block], level);
    }
    CompressWordSegment(next, kHitsPerBlock, false, 0);
  }
  // CompressWordSegment codes one hit fewer than its count. Adding 1 gets the whole remainder
  // written, and a remainder of 0 writes nothing.
  return CompressWordSegment(next, count % kHitsPerBlock + 1, false, 0);
}

// The count includes a last hit that is not written here. In a full block the skip header holds
// it.
bool IndexCompressorT::CompressWordSegment(const WeightedWordOutT* hits, unsigned long count,
                                           BooleanT, unsigned long) {
  if (count > kHitsPerBlock) return false;
  if (count > 1) PutBody(postingsWriter, hits, count - 1);
  return postingsWriter.Ok();
}

// Measures all `count` hits, where CompressWordSegment writes one fewer. A count of 0 or above a
// block gives 0 bits.
void IndexCompressorT::MeasureWordSegment(unsigned long* bits, unsigned long* reserved,
                                          const WeightedWordOutT* hits, unsigned long count) {
  *bits = count > 0 && count <= kHitsPerBlock ? BodyLength(hits, count) : 0;
  *reserved = 0;
}

// Here `hits` points at the first hit itself, not at the element before it. The table must have
// kBlocksPerSegment entries, since all are cleared, and hits beyond the last whole block are left
// out.
void IndexCompressorT::CalculateSkipInformation(WordSkipCompressionTableT* table,
                                                const WeightedWordOutT* hits, unsigned long count) {
  std::fill_n(table, kBlocksPerSegment, WordSkipCompressionTableT{});
  FillSkipTable(table, hits, std::min(count / kHitsPerBlock, kBlocksPerSegment));
}
