#pragma once

#include <cstdint>

#include "zarn.h"

// A run of neighbouring partitions that could be merged.
struct ZARN_API OptimizationBoundsT {
  OptimizationBoundsT();
  void Reset();

  uint32_t spanLength;
  int32_t first;
  int32_t last;
  int32_t count;
};
