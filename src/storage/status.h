#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "zarn.h"

// Exports a method that is defined in its class, which would otherwise have no symbol.
#define ZARN_INLINE_API ZARN_API __attribute__((used))

// The text of a status code. Never null.
ZARN_API const char* StatusCodeMessage(long code);

// Returns the text of a code and, given a buffer, copies as much of it as fits with a NUL.
ZARN_API const char* GetStatus(long code, char* buffer, unsigned long size);

// A code that the process remembers for its host: stored when `set` is 1, always returned.
ZARN_API long SetErrorCode(long code, int set);

// Ends an operation that has no result: `return Fail(status, kSeekFailed);`
inline void Fail(long* status, long code) { *status = code; }

// Becomes false, 0 or null, whichever the failing operation returns.
struct NoResultT {
  template <class T>
  operator T() const {
    return T{};
  }
};

// Ends an operation that has a result: `return Failure(status, kSeekFailed);`
inline NoResultT Failure(long* status, long code) {
  *status = code;
  return {};
}

// Runs an operation for the C interface, which no exception may cross. Leaves the status as the
// operation leaves it.
template <class Operation>
auto Shielded(long* status, Operation operation) noexcept -> std::invoke_result_t<Operation> {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    *status = kOutOfMemory;
    return std::invoke_result_t<Operation>();
  }
}

// The same, for the many C functions that clear the status first.
template <class Operation>
auto Guarded(long* status, Operation operation) noexcept {
  *status = kOk;
  return Shielded(status, operation);
}

// Stored values are 32-bit; a host's `unsigned long` may be wider.
constexpr bool Fits32(uint64_t value) { return value <= UINT32_MAX; }
constexpr uint32_t Clamp32(uint64_t value) {
  return Fits32(value) ? static_cast<uint32_t>(value) : UINT32_MAX;
}

[[noreturn]] void AssertionFailed(const char* file, unsigned line, const char* condition);

// For the library's own invariants, in every build. No input and no file content may reach one.
#define ZARN_ASSERT(condition) \
  ((condition) ? void() : AssertionFailed(__FILE__, __LINE__, #condition))
