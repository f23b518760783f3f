#pragma once

#include <cstdint>

#include "storage/status.h"

// One posting on its way between decoders, vectors, operators and ranking.
struct TermInstanceT {
  uint32_t record;
  uint32_t position;  // 1 in record and idf mode
  float weight;
  uint32_t occurrences;
};

struct HitRecT {
  uint32_t record;
  uint32_t position;
};

// A record and a position as one number, which orders hits with one comparison.
using PlaceT = uint64_t;

// Lies beyond every hit.
constexpr PlaceT kNowhere = UINT64_MAX;

constexpr PlaceT Place(uint32_t record, uint32_t position) {
  return PlaceT{record} << 32 | position;
}
constexpr PlaceT Place(const TermInstanceT& hit) { return Place(hit.record, hit.position); }
constexpr uint32_t RecordOf(PlaceT place) { return static_cast<uint32_t>(place >> 32); }
constexpr uint32_t PositionOf(PlaceT place) { return static_cast<uint32_t>(place); }

// The place that a host means, whose numbers may be too wide.
constexpr PlaceT ClampedPlace(unsigned long record, unsigned long position) {
  return Fits32(record) ? Place(record, Clamp32(position)) : kNowhere;
}

// The first place of the record that holds `place`, and of the record after it.
constexpr PlaceT RecordStart(PlaceT place) { return Place(RecordOf(place), 0); }
constexpr PlaceT RecordEnd(PlaceT place) {
  return RecordOf(place) == UINT32_MAX ? kNowhere : Place(RecordOf(place) + 1, 0);
}
