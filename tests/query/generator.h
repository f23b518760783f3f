#pragma once

#include <random>

#include "query/model.h"

namespace model {

// Records and queries over a vocabulary so small that they meet often. A seed gives the same ones
// on every machine.
class GeneratorT {
 public:
  explicit GeneratorT(uint32_t seed) : random_(seed) {}

  uint32_t Below(size_t limit) { return random_() % limit; }

  // One partition for each size; about a sixth of the records are deleted, if any are.
  CorpusT Corpus(int mode, const std::vector<uint32_t>& sizes, uint32_t longestRecord,
                 bool deletions);
  QueryT Query(int depth);
  std::vector<RankedTermT> RankedTerms();

  // The short form of a query, in one of the ways to write it.
  std::string Text(const QueryT& query);

 private:
  template <class T>
  T OneOf(std::initializer_list<T> choices) {
    return choices.begin()[Below(choices.size())];
  }

  std::string Word();
  uint32_t Number();
  RecordT Record(uint32_t longest, bool notes);
  QueryT WordOrWildcard();
  QueryT Term();
  QueryT PhraseOperand();
  std::string Operands(const QueryT& query, const std::string& separator);

  std::mt19937 random_;
};

}  // namespace model
