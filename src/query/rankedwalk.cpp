// Scoring the records of one partition, in ascending order.
#include <algorithm>

#include "query/ranked.h"
#include "query/result.h"
#include "storage/tournament.h"

namespace {

// The record of a cursor that has ended. No index has that many.
constexpr uint32_t kNoRecord = RecordOf(kNowhere);

}  // namespace

void RankedManagerT::PutTokensonHeap(unsigned long partition, long* status) {
  scoring_.clear();
  required_.clear();
  excluded_.clear();
  for (const TermT& term : terms_) {
    OwnedVectorT vector(readers_[partition]->TokentoVector(term.text, status));
    if (!vector) return;
    const CursorT cursor(vector.get(), status);
    if (term.sign == kRequired) required_.push_back(scoring_.size());
    (term.sign == kExcluded ? excluded_ : scoring_)
        .push_back({std::move(vector), cursor, term.rarity});
  }
}

// `record` itself if it qualifies; else a later one, before which none can. No scoring term stands
// before `record`.
uint32_t RankedManagerT::FirstQualifying(uint32_t record, uint32_t recordBase) {
  uint32_t first = record;
  for (const size_t term : required_)
    first = std::max(first, RecordOf(scoring_[term].cursor.Where()));
  if (filter_) {
    filter_->Seek(Place(recordBase + record, 0));
    if (filter_->Ended()) return kNoRecord;
    first = std::max(first, RecordOf(filter_->Where()) - recordBase);
  }
  if (first > record) return first;
  for (WalkerT& term : excluded_) {
    term.cursor.Seek(Place(record, 0));
    if (RecordOf(term.cursor.Where()) == record) return record + 1;
  }
  return LiveRecordsT{deleter_, recordBase}.Holds(record) ? record : record + 1;
}

// Leaves the term beyond the record.
float RankedManagerT::CalcWeight(WalkerT& term) {
  return weight_.Of(term.cursor.CountUpTo(RecordEnd(term.cursor.Where())), term.rarity);
}

void RankedManagerT::AddtoResults(unsigned long partition, long* status) {
  PartitionReaderT& reader = *readers_[partition];
  if (!weight_.StartPartition(reader, status)) return;

  // A term's entry is its record with its number as the position, so a record's terms come to the
  // top in the order of the query, and their weights always add up the same way.
  const auto entry = [this](size_t term) {
    return RecordStart(scoring_[term].cursor.Where()) + term;
  };
  TournamentT<PlaceT> terms;
  terms.Start(scoring_.size(), kNowhere, entry);

  while (scoredRecords_ < maxHits_ && *status >= 0) {
    const uint32_t record = RecordOf(terms.Top());
    const uint32_t first =
        record == kNoRecord ? record : FirstQualifying(record, reader.recordBase);
    if (first > reader.header.partitionRecords) return;
    if (first > record) {
      const size_t term = PositionOf(terms.Top());
      scoring_[term].cursor.Seek(Place(first, 0));
      terms.Replace(term, entry(term));
    } else if (weight_.StartRecord(record, status)) {
      float score = 0;
      while (RecordOf(terms.Top()) == record) {
        const size_t term = PositionOf(terms.Top());
        score += CalcWeight(scoring_[term]);
        terms.Replace(term, entry(term));
      }
      AddElement({reader.recordBase + record, score});
    }
  }
}
