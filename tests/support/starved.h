#pragma once

#include <functional>

// A program that is built with starved.cpp has its operator new and delete.

// Hears of every block that comes and goes while it is the `heapWatcher`.
class HeapWatcherT {
 public:
  // False makes the allocation fail. It is `optional` when its caller asked for no exception.
  virtual bool Grants(bool optional) = 0;
  virtual void Freed() {}

 protected:
  ~HeapWatcherT() = default;
};

extern HeapWatcherT* heapWatcher;

// Runs the operation with its n-th allocation failing, counted from 0, and returns whether it got
// that far.
bool Starved(long n, const std::function<void()>& operation);
