#pragma once

#include <optional>
#include <vector>

#include "query/cursor.h"
#include "query/fieldmarks.h"
#include "query/rankheaps.h"
#include "query/termweight.h"
#include "query/wordcounts.h"
#include "read/uncompressed.h"

constexpr size_t kMaxRankedTerms = 2047;

// Scores records by a list of terms, each of which may be required ('+') or excluded ('-').
//
// A record qualifies when it holds some term, every required one and no excluded one, is in the
// filter if there is one, and is not deleted. The first maxHits that do are scored. One evaluator
// serves one query, and borrows all that it is given.
class ZARN_API RankedManagerT {
 public:
  // Partitions are visited from the first when `direction` is positive, else from the last.
  RankedManagerT(IndexManagerT* manager, const unsigned char* query, QueryVectorBaseT* filter,
                 int direction, int weightMode, unsigned long maxHits);
  RankedManagerT(ReadersT readers, const ZarnRecordDeleterT* deleter, const unsigned char* query,
                 QueryVectorBaseT* filter, int direction, int weightMode, unsigned long maxHits);
  ~RankedManagerT();

  // Brings scores into the range from 0 to 1.
  void SetNormalize(BooleanT on);

  // A new vector with one hit for each scored record, its weight the score: the best first, and
  // equal ones in record order. It is not rewound.
  UncompressedQueryVectorT* ParseQuery(long* status);

  // For hosts: moves the filter on to the hit's record.
  void AddVElement(const TermInstanceT* hit, long* status);

 private:
  enum SignT { kExcluded = -1, kPlain = 0, kRequired = 1 };

  struct TermT {
    const unsigned char* text;
    size_t length;
    SignT sign;
    double rarity = 0;
  };

  // A term's hits in the partition being walked.
  struct WalkerT {
    OwnedVectorT vector;
    CursorT cursor;
    double rarity;
  };

  bool GetToken(long* status);
  void CountTerm(TermT& term, long* status);
  void PutTokensonHeap(unsigned long partition, long* status);
  void AddtoResults(unsigned long partition, long* status);
  uint32_t FirstQualifying(uint32_t record, uint32_t recordBase);
  float CalcWeight(WalkerT& walker);
  void AddElement(RankedRecList candidate);
  UncompressedQueryVectorT* SortVector(long* status);

  ReadersT readers_;
  const ZarnRecordDeleterT* deleter_;
  const unsigned char* scanPosition_;
  QueryVectorBaseT* booleanFilter_;
  int direction_;
  uint32_t maxHits_;
  bool normalize_ = false;

  std::vector<TermT> terms_;
  WordCountCacheT countCache_;
  TermWeightT weight_;

  std::optional<CursorT> filter_;
  std::vector<WalkerT> scoring_;  // the plain and the required terms
  std::vector<size_t> required_;  // which of those
  std::vector<WalkerT> excluded_;

  std::vector<uint64_t> candidates_;  // packed so that they sort as numbers
  uint32_t scoredRecords_ = 0;
  double sumOfSquares_ = 0;
};
