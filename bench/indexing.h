#pragma once

#include <span>
#include <string>

#include "text.h"

struct IndexingT {
  double seconds = 0;
  double addedMiB = 0;  // by which the process's resident memory rose at its peak
  double diskMiB = 0;
};

// Indexes a text into an emptied directory, in a new process. The engine is "Zarn", "FTS5" or
// "Xapian".
IndexingT MeasureIndexing(const std::string& engine, const TextT& text,
                          const std::string& directory);

// That process is this program again, with this first argument. It passes the rest on to here.
constexpr std::string_view kIndexingArgument = "--index";
void RunIndexingProcess(std::span<char*> arguments);
