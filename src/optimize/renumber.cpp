/*
 * Turns the set of deleted records into the numbers that the survivors get in the merged
 * partition. Build sets up bitmaps with running counts, which must be complete before NewNumber is
 * asked, while IsRecordDeleted goes to the set itself. Without a set nothing is built, and each
 * record keeps its number.
 */
#include "optimize/renumber.h"

#include "optimize/optimize.h"
#include "storage/deleter.h"

void RenumberingT::Build(const ZarnRecordDeleterT& deleter, uint64_t before, uint32_t records) {
  *this = {};
  groups_.resize(kGroupsPerPage);
  deleter.ForEach([&](uint32_t number) {
    if (number <= before || number - before > records) return;
    const uint32_t record = number - before;
    // Numbers must arrive in ascending order, since the bit goes into the last page. Record 16390
    // falls in page 1, group 0, bit 6. Pages skipped on the way share the blank groups at 0.
    if (record / kPageSize >= pages_.size()) {
      pages_.resize(record / kPageSize + 1, {deleted_, 0});
      pages_.back().firstGroup = groups_.size();
      groups_.resize(groups_.size() + kGroupsPerPage);
    }
    GroupT& group = groups_[pages_.back().firstGroup + record % kPageSize / kGroupSize];
    group.deleted |= uint64_t{1} << record % kGroupSize;
    ++deleted_;
  });
  for (size_t i = 1; i < groups_.size(); ++i) {
    // The count starts again from 0 in each page, whose own total covers all earlier pages.
    if (i % kGroupsPerPage == 0) continue;
    groups_[i].deletedBefore = groups_[i - 1].deletedBefore + std::popcount(groups_[i - 1].deleted);
  }
}

void IndexOptimizerT::SetUpRecordNumCompressorTable() {
  if (deleter_) renumbering_.Build(*deleter_, recordsBefore_, totalRecords_);
}

void IndexOptimizerT::OptimizePartitionRecordCount() {
  unsigned long deleted = 0;
  const uint64_t first = recordsBefore_ + 1;
  if (deleter_) deleter_->GetDeletedRecordCount(&deleted, first, first + totalRecords_);
  header.partitionRecords = totalRecords_ - deleted;
}

bool IndexOptimizerT::IsRecordDeleted(unsigned long record) const {
  return deleter_ && deleter_->IsRecordDeleted(recordsBefore_ + record);
}

unsigned long IndexOptimizerT::GetNewRecordNumber(unsigned long record) const {
  return renumbering_.NewNumber(Clamp32(record));
}
