#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "fuzz/specimen.h"
#include "fuzz/workplace.h"

// Each runs one input at a time, for libFuzzer or for a test, and reports through GoogleTest.

// An input chooses a sound index and lists edits to its files, so even the shortest gets far.
class IndexFuzzerT {
 public:
  IndexFuzzerT();
  void Run(std::string_view bytes) const;

 private:
  const ScratchT scratch_ = MakeWorkplace();
  std::vector<SpecimenT> specimens_;
};

// An input is a byte of options, a Boolean query, a NUL and a ranked query.
class QueryFuzzerT {
 public:
  QueryFuzzerT();
  void Run(std::string_view bytes) const;

 private:
  const ScratchT scratch_ = MakeWorkplace();
  std::deque<TestIndexT> indexes_;
};

// An input is a byte that chooses a text tool, and what that tool is given.
class TextFuzzerT {
 public:
  void Run(std::string_view bytes) const;

 private:
  const ScratchT scratch_ = MakeWorkplace();
};
