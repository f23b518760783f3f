#pragma once

#include <cstdint>

// The shapes that the coders and the decoders of a partition's lists agree on.

// A coded posting list of at most this many bytes lies inline, in the key's dictionary value.
constexpr uint32_t kMaxInlineListLength = 200;

// Record and idf mode: a full segment leads with its length and its last record.
constexpr uint32_t kRecordsPerSegment = 15;

// Word mode: a full block leads with skip headers, and its last hit is coded only there. Level 0
// spans the block, each level above it four spans of the one below, and the top one a segment.
constexpr uint32_t kHitsPerBlock = 16;
constexpr uint32_t kSkipLevels = 5;
constexpr uint32_t HitsPerSpan(uint32_t level) { return kHitsPerBlock << 2 * level; }
constexpr uint32_t kHitsPerSegment = HitsPerSpan(kSkipLevels - 1);

// The document-weight index: blocks of equal length, holding weights on a logarithmic scale.
constexpr uint32_t kWeightsPerBlock = 16;
constexpr uint32_t kWeightCodeBits = 8;
constexpr uint32_t kWeightCodes = 1 << kWeightCodeBits;
