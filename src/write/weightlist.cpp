// The document-weight index: each record's word count and quantised weight, in blocks that all take
// the same number of bits so that a reader can jump to any.
#include <algorithm>
#include <bit>
#include <cmath>

#include "write/compressor.h"

namespace {

constexpr unsigned long kFileBufferSize = 16384;
constexpr size_t kStreamBufferSize = 1024;
constexpr unsigned long kWidestPut = 32;

// The comparisons also send what is not a number, as from a range of no width, to code 0.
uint32_t WeightCode(float weight, float minimum, double logOfBase) {
  // Without a positive minimum and a base above 1 there is no scale to place the weight on.
  if (!(minimum > 0 && logOfBase > 0)) return 0;
  // The code is the whole number of steps above the minimum: with minimum 2 and base 2, a weight
  // of 20 gives log 10 / log 2 = 3.3, so code 3. Weights below the minimum get 0 and those past
  // the scale get the top code.
  const double code = std::log(double{weight / minimum}) / logOfBase;
  return code >= 0 ? static_cast<uint32_t>(std::min<double>(code, kWeightCodes - 1)) : 0;
}

// Hands `take` the two tables' records a block at a time, from the files' positions on.
template <class Take>
bool ForEachBlock(FileClassT& wordCounts, FileClassT& weights, Take take) {
  std::array<uint32_t, kWeightsPerBlock> counts;
  std::array<uint32_t, kWeightsPerBlock> floats;
  std::array<DocWeightInfoT, kWeightsPerBlock> block;
  for (;;) {
    const size_t n = wordCounts.ReadN(counts.data(), sizeof counts[0], counts.size());
    // A count of 0 could mean the end or an error, so the error is ruled out first.
    if (wordCounts.ReadFailed()) return false;
    if (n == 0) return true;
    // The word counts decide how many records there are. A weight table that is shorter fails the
    // pass.
    if (!weights.Read(floats.data(), n * sizeof floats[0])) return false;
    for (size_t i = 0; i < n; ++i) {
      // Both tables are big-endian, and a weight is stored as the bits of its float.
      block[i] = {std::bit_cast<float>(BigEndian(floats[i])), BigEndian(counts[i])};
    }
    take(block.data(), n);
  }
}

}  // namespace

bool IndexCompressorT::CompressWeights(long* status) {
  if (!docWeightIndexFile.Create(kFileBufferSize)) return Failure(status, kOpenFailed);
  // The step is passed by reference, so the call also fills in the header's docWeightStep.
  if (CompressTermFrequencyFile(wordCountFile.Get(), weightFile.Get(), header.minimumDocWeight,
                                header.maximumDocWeight, header.docWeightStep, status)) {
    return true;
  }
  // The call can return false without setting a status, and a failure must not leave as success.
  return Failure(status, *status < 0 ? *status : long{kGeneralFailure});
}

bool IndexCompressorT::CompressTermFrequencyFile(FileClassT* wordCounts, FileClassT* weights,
                                                 float minimum, float maximum, float& base,
                                                 long* status) {
  base = DocWeightStep(minimum, maximum);
  if (!wordCounts->Open(kUpdateFile) || !weights->Open(kUpdateFile)) {
    return Failure(status, kOpenFailed);
  }
  // Both tables are about to be read from their files, so what is still buffered has to be written
  // out first.
  if (!docWeightIndexFile || !wordCounts->Flush() || !weights->Flush()) return false;
  // The tables are read twice, so each pass goes back to the start of both.
  const auto pass = [&](auto take) -> bool {
    if (!wordCounts->Seek(0) || !weights->Seek(0)) return Failure(status, kSeekFailed);
    return ForEachBlock(*wordCounts, *weights, take);
  };

  // The width of the longest block goes ahead of the blocks, so a whole pass must find it before
  // anything is written. If blocks need 900, 1000 and 640 bits, all are filled up to 1000.
  unsigned long blockBits = 0;
  uint32_t records = 0;
  const bool measured = pass([&](const DocWeightInfoT* block, size_t n) {
    unsigned long bits;
    MeasureDocWeightSegment(&bits, block, n);
    blockBits = std::max(blockBits, bits);
    records += n;
  });
  // An empty table gives false and leaves the status as it was.
  if (!measured || records == 0) return false;

  unsigned char buffer[kStreamBufferSize];
  // The writer borrows a buffer on the stack, so every way out from here on must pass the second
  // Start.
  postingsWriter.Start(buffer, sizeof buffer, docWeightIndexFile.Get());
  postingsWriter.PutDelta(blockBits);
  postingsWriter.PutDelta(kWeightsPerBlock);
  postingsWriter.PutDelta(kWeightCodeBits);
  postingsWriter.PutDelta(records);
  const bool coded = pass([&](DocWeightInfoT* block, size_t n) {
    unsigned long bits;
    CompressDocWeightIndexSegment(&bits, block, base, minimum, n);
    // Fills the block with zeros, at most 32 bits at a time: from 930 to 1000 it puts 32, 32 and
    // 6.
    for (; bits < blockBits; bits += kWidestPut) {
      postingsWriter.Put(0, std::min(blockBits - bits, kWidestPut));
    }
  });
  postingsWriter.FlushByte();
  postingsWriter.Flush();
  // Taken before the writer is started afresh, while it still answers for this file.
  const bool written = postingsWriter.Ok();
  postingsWriter.Start(inlineBuffer, sizeof inlineBuffer, nullptr);  // `buffer` is about to go
  return coded && written;
}

void IndexCompressorT::MeasureDocWeightSegment(unsigned long* bits, const DocWeightInfoT* records,
                                               unsigned long n) {
  *bits = 0;
  // Has to match what CompressDocWeightIndexSegment writes for a record, or blocks would be padded
  // to the wrong width.
  for (size_t i = 0; i < n; ++i) *bits += DeltaLength(records[i].wordCount) + kWeightCodeBits;
}

bool IndexCompressorT::CompressDocWeightIndexSegment(unsigned long* bits, DocWeightInfoT* records,
                                                     float base, float minimum, unsigned long n) {
  const double logOfBase = std::log(double{base});
  for (DocWeightInfoT& record : std::span(records, n)) {
    // Changes the caller's record. A weight of 0 has no logarithm, and as the minimum it gets code
    // 0.
    if (record.weight == 0) record.weight = minimum;
    postingsWriter.PutDelta(record.wordCount);
    postingsWriter.Put(WeightCode(record.weight, minimum, logOfBase), kWeightCodeBits);
  }
  MeasureDocWeightSegment(bits, records, n);
  return postingsWriter.Ok();
}

// CompressWeights reads the minimum and maximum from here, but works out the step itself and
// overwrites this one.
void IndexCompressorT::SetDocumentWeightInfo(float minimum, float maximum, float base) {
  header.minimumDocWeight = minimum;
  header.maximumDocWeight = maximum;
  header.docWeightStep = base;
}
