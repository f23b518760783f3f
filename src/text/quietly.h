#pragma once

#include "storage/status.h"

// Runs an operation for a function that has no status to report through. When memory runs out the
// result is false, 0 or null.
template <class Operation>
auto Quietly(Operation operation) noexcept {
  long unreported = kOk;
  return Shielded(&unreported, operation);
}
