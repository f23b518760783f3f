/*
 * Supplies the defaults for a vector that has nothing to walk: its moves report kOk and stay put.
 * It also orders vectors by their current hits and chains them together.
 */
#include "read/vector.h"

QueryVectorBaseT::QueryVectorBaseT(long* status) { *status = kOk; }

QueryVectorBaseT::~QueryVectorBaseT() = default;

void QueryVectorBaseT::NextHit(long* status) {
  *status = kOk;
  matchCount = 1;
}

void QueryVectorBaseT::NextHit(unsigned long, unsigned long, long* status) {
  QueryVectorBaseT::NextHit(status);
}

void QueryVectorBaseT::Rewind(long* status) { *status = kOk; }

uint32_t QueryVectorBaseT::HitIndex() const { return 0; }

int QueryVectorBaseT::operator<(const QueryVectorBaseT& other) {
  if (current->record == other.current->record) matchCount += other.matchCount;
  return Place(*current) <= Place(*other.current);
}

int QueryVectorBaseT::operator>(const QueryVectorBaseT& other) const {
  return Place(*current) >= Place(*other.current);
}

// The first vector is linked from this one's own appendNext, later ones from the tail, so the
// chain is never walked. `vector` must not be null.
void QueryVectorBaseT::LogicalAppend(QueryVectorBaseT* vector) {
  (appendTail ? appendTail->appendNext : appendNext) = vector;
  appendTail = vector;
  listRecordCount = vector->listRecordCount;
}
