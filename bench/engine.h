#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "queries.h"

// An open index. A failure of any engine is an exception.
class SearcherT {
 public:
  virtual ~SearcherT() = default;

  // Runs a query and counts the records that match; of a ranked one, at most kBestRanked.
  virtual size_t Count(QueryClassT kind, const WordsT& words) = 0;
};

// Each engine keeps its index in a directory of its own, with positions and without the text.

void IndexWithFts5(const TextT& text, const std::string& directory);
std::unique_ptr<SearcherT> OpenFts5(const std::string& directory);

void IndexWithXapian(const TextT& text, const std::string& directory);
std::unique_ptr<SearcherT> OpenXapian(const std::string& directory);

void IndexWithZarn(const TextT& text, const std::string& directory, unsigned long mode,
                   size_t recordsPerPartition = SIZE_MAX);
void OptimizeZarn(const std::string& directory);
std::unique_ptr<SearcherT> OpenZarn(const std::string& directory);

template <class Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
