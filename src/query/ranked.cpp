// A ranked query as a whole: its terms, their statistics, and the order of the result.
#include "query/ranked.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "query/result.h"
#include "query/tokens.h"
#include "storage/radixsort.h"

namespace {

// A normalised score of 1 is this many times the root mean square of all scores.
constexpr double kNormalizationFactor = 1.3;

// A record that scores no more than this counts as scored, but is not worth showing.
constexpr double kNegligibleScore = 0.001;

uint32_t TotalRecords(ReadersT readers) {
  uint64_t total = 0;
  for (const auto& reader : readers) total += reader->header.partitionRecords;
  return Clamp32(total);
}

const unsigned char* SkipSpaces(const unsigned char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

// A candidate as a number that rises as its score falls, and then as its record rises. Positive
// floats order as their bits do.
constexpr size_t kRecordBits = 32;

uint64_t Pack(RankedRecList candidate) {
  return uint64_t{~std::bit_cast<uint32_t>(candidate.score)} << kRecordBits | candidate.record;
}

RankedRecList Unpack(uint64_t packed) {
  return {static_cast<uint32_t>(packed),
          std::bit_cast<float>(static_cast<uint32_t>(~packed >> kRecordBits))};
}

}  // namespace

RankedManagerT::RankedManagerT(ReadersT readers, const ZarnRecordDeleterT* deleter,
                               const unsigned char* query, QueryVectorBaseT* filter, int direction,
                               int weightMode, unsigned long maxHits)
    : readers_(readers),
      deleter_(deleter),
      scanPosition_(query),
      booleanFilter_(filter),
      direction_(direction),
      maxHits_(Clamp32(maxHits)),
      weight_(weightMode, TotalRecords(readers)) {}

RankedManagerT::~RankedManagerT() = default;

void RankedManagerT::SetNormalize(BooleanT on) { normalize_ = on != 0; }

UncompressedQueryVectorT* RankedManagerT::ParseQuery(long* status) {
  *status = kOk;
  while (*status >= 0 && GetToken(status)) CountTerm(terms_.back(), status);
  for (size_t i = 0; i < readers_.size() && *status >= 0 && scoredRecords_ < maxHits_; ++i) {
    const size_t partition = direction_ > 0 ? i : readers_.size() - 1 - i;
    // Going forward, the filter stands right already.
    if (booleanFilter_ && (i == 0 || direction_ <= 0)) {
      booleanFilter_->Rewind(status);
      filter_.emplace(booleanFilter_, status);
    }
    if (*status >= 0) PutTokensonHeap(partition, status);
    if (*status >= 0) AddtoResults(partition, status);
  }
  return *status < 0 ? nullptr : SortVector(status);
}

// Adds the next term to the list. False at the end of the query, and with a status on an error.
bool RankedManagerT::GetToken(long* status) {
  const unsigned char* text = SkipSpaces(scanPosition_);
  if (*text == '\0') return false;
  SignT sign = kPlain;
  if (*text == '+') sign = kRequired, ++text;
  if (*text == '-') sign = kExcluded, ++text;
  text = SkipSpaces(text);
  const unsigned char* const end = ScanHexTerm(text);
  if (!end) return Failure(status, kTermNotHex);
  if (IsTermTooLong(text)) return Failure(status, kTermTooLong);
  if (terms_.size() == kMaxRankedTerms) return Failure(status, kBadQuery);
  terms_.push_back({text, static_cast<size_t>(end - text), sign});
  scanPosition_ = end;
  return true;
}

// A term is as rare as it is in the whole index, so that scores compare across partitions.
void RankedManagerT::CountTerm(TermT& term, long* status) {
  if (term.sign == kExcluded) return;
  unsigned long records;
  unsigned long hits;
  countCache_.GetWordCount(term.text, term.length, &records, &hits, status);
  if (records == 0) {
    for (const auto& reader : readers_) {
      const OwnedVectorT vector(reader->TokentoVector(term.text, status));
      if (!vector) return;
      records += vector->numRecords;
      hits += vector->numHits;
    }
    countCache_.AddWordCount(term.text, term.length, records, hits, status);
  }
  term.rarity = weight_.Rarity(Clamp32(records));
}

void RankedManagerT::AddElement(RankedRecList candidate) {
  ++scoredRecords_;
  sumOfSquares_ += candidate.score * candidate.score;
  if (candidate.score > kNegligibleScore) candidates_.push_back(Pack(candidate));
}

UncompressedQueryVectorT* RankedManagerT::SortVector(long* status) {
  if (direction_ > 0) {
    // They are in record order already, which leaves only the scores to sort by.
    std::vector<uint64_t> spare(candidates_.size());
    RadixSort<kRecordBits>(candidates_, spare);
  } else {
    std::ranges::sort(candidates_);
  }
  const double unit =
      std::sqrt(sumOfSquares_ / std::max(scoredRecords_, 1u)) * kNormalizationFactor;
  ResultT result({}, status);
  for (const uint64_t candidate : candidates_) {
    const auto [record, score] = Unpack(candidate);
    result.Add(
        {record, 1, normalize_ ? std::min(static_cast<float>(score / unit), 1.0f) : score, 1});
  }
  UncompressedQueryVectorT* const vector = result.Finish();
  if (!vector) return Failure(status, kOutOfMemory);
  vector->SetRankedVectorFlag();
  return vector;
}

void RankedManagerT::AddVElement(const TermInstanceT* hit, long* status) {
  CursorT(booleanFilter_, status).Seek(Place(hit->record, 0));
}
