#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "zarn.h"

// What queries mean, worked out by scanning the records. It shares no code with the library.
namespace model {

// What takes one position of a record.
struct TokenT {
  enum KindT { kWord, kMark, kNumber } kind;
  std::string text;  // the word, the mark's name, or the number's field
  uint32_t number = 0;
};

using RecordT = std::vector<TokenT>;
using PartitionT = std::vector<RecordT>;

struct CorpusT {
  int mode = WordMode;
  int weighting = 0;  // kParamLogWeight, kParamMaxTfWeight, or neither
  std::vector<PartitionT> partitions;
  std::set<uint32_t> deleted;
};

enum class OpT {
  kWord,
  kWildcard,
  kWordRange,
  kNumberRange,
  kAnd,
  kOr,
  kNot,
  kXor,
  kPhrase,
  kProximity,
  kWindow,
  kMember
};

struct QueryT {
  OpT op = OpT::kWord;
  std::string text{};      // a word, a pattern, one end of a word range, or a number's field
  std::string lastText{};  // the other end of a word range
  uint32_t number = 0;     // a fuzzy count, a distance, a window, or one end of a number range
  uint32_t lastNumber = 0;
  std::vector<QueryT> operands{};  // of kMember: an expression, then the names of fields as words
};

using HitT = std::pair<uint32_t, uint32_t>;  // record and position
using HitsT = std::vector<HitT>;

HitsT Answer(const CorpusT& corpus, const QueryT& query);

struct RankedTermT {
  std::string sign;  // "+", "-" or nothing
  QueryT term;
};

struct ScoreT {
  uint32_t record;
  float score;
};

// The first `maximum` records that qualify, in record order. The filter may be null.
std::vector<ScoreT> Scores(const CorpusT& corpus, const std::vector<RankedTermT>& terms,
                           const QueryT* filter, size_t maximum);

// The hits of a term in all partitions, those in deleted records included.
HitsT Postings(const CorpusT& corpus, const QueryT& term);

}  // namespace model
