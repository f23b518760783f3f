#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "storage/bitstream.h"

// The coded start of a key's dictionary value. An inline list follows it from the next byte on.
struct WordInfoEntry {
  static constexpr size_t kMaxLength = 17;

  uint32_t recordCount = 0;
  uint32_t hitCount = 0;
  uint32_t indexMode = 0;
  bool onDisk = false;
  uint32_t postingsOffset = 0;  // of a list on disk, from the start of the postings section

  // Each gives the length of the coded part in bytes. The buffer has room for kMaxLength.
  size_t Write(unsigned char* buffer, size_t size) const {
    BioT bits;
    bits.Start(buffer, size, nullptr);
    const uint32_t records = std::max(recordCount, 1u);
    bits.PutGamma(1);
    bits.PutDelta(records);
    bits.PutDelta(hitCount + 1 - records);
    bits.PutGamma(indexMode);
    bits.PutBit(onDisk);
    if (onDisk) {
      bits.PutDelta(1);
      bits.PutDelta(postingsOffset + 1);
    }
    bits.EndUnit();
    return bits.UnitLength();
  }

  std::optional<size_t> Read(const unsigned char* value, size_t length) {
    BioT bits;
    bits.Start(value, length);
    bits.TopUp();
    bits.GetGamma();
    recordCount = bits.GetDelta();
    hitCount = bits.GetDelta() - 1 + recordCount;
    indexMode = bits.GetGamma();
    onDisk = bits.GetBit();
    if (onDisk) {
      bits.GetDelta();
      postingsOffset = bits.GetDelta() - 1;
    }
    return bits.Ok() ? std::optional((bits.BitPosition() + 7) / 8) : std::nullopt;
  }
};
