#pragma once

#include <algorithm>
#include <cstdint>

#include "storage/status.h"

// One step's share of the host's progress counter: from where the counter stands when the step
// begins, up to `end`. The counter may be absent, and it never falls.
class ProgressT {
 public:
  ProgressT() = default;
  ProgressT(unsigned long* counter, unsigned long end)
      : counter_(counter),
        start_(counter ? *counter : 0),
        end_(std::max<unsigned long>(start_, Clamp32(end))) {}

  // The counter's value once `done` out of `total` is.
  unsigned long At(double done, double total = 1) const {
    if (done >= total) return end_;
    return start_ + static_cast<unsigned long>(static_cast<double>(end_ - start_) * done / total);
  }

  void Report(double done, double total) const {
    if (counter_) *counter_ = std::max(*counter_, At(done, total));
  }
  void Finish() const { Report(1, 1); }

 private:
  unsigned long* counter_ = nullptr;
  unsigned long start_ = 0;
  unsigned long end_ = 0;
};
