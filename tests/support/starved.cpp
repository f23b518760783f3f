/*
 * Replaces the global operator new and delete of the program it is linked into, so that a test can
 * make one chosen allocation fail. The operators end in Allocate and Free, which consult the
 * heapWatcher if one is set and otherwise just use malloc and free.
 */
#include "support/starved.h"

#include <cstdlib>
#include <new>

HeapWatcherT* heapWatcher = nullptr;

namespace {

void* Allocate(size_t size, bool optional) {
  return !heapWatcher || heapWatcher->Grants(optional) ? std::malloc(size) : nullptr;
}

void Free(void* block) {
  if (block && heapWatcher) heapWatcher->Freed();
  std::free(block);
}

}  // namespace

bool Starved(long n, const std::function<void()>& operation) {
  struct CountdownT final : HeapWatcherT {
    // With n = 1 the first request takes left to 0, the second is refused and takes it to -1, and
    // later ones are granted. A negative rest thus means that the n-th request came.
    bool Grants(bool) override { return left-- != 0; }
    long left;
  } countdown;
  countdown.left = n;
  heapWatcher = &countdown;
  operation();
  heapWatcher = nullptr;
  return countdown.left < 0;
}

void* operator new(size_t size) {
  void* const block = Allocate(size, false);
  if (!block) throw std::bad_alloc();
  return block;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size, true); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size, true); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete(void* block, size_t) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete[](void* block, size_t) noexcept { Free(block); }
