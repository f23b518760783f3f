#pragma once

#include <bit>
#include <cstdint>
#include <vector>

class ZarnRecordDeleterT;

// The numbers that records get when the deleted ones are left out, each in constant time.
//
// Only a page with a deleted record has a bitmap, so the memory taken follows the deleted set and
// not the number of records, which a damaged header may overstate.
class RenumberingT {
 public:
  // Record r of `records` is number `before` + r in the set.
  void Build(const ZarnRecordDeleterT& deleter, uint64_t before, uint32_t records);

  // 0 for a deleted record.
  uint32_t NewNumber(uint32_t record) const {
    if (record / kPageSize >= pages_.size()) return record - deleted_;
    const PageT& page = pages_[record / kPageSize];
    const GroupT& group = groups_[page.firstGroup + record % kPageSize / kGroupSize];
    const uint64_t bit = uint64_t{1} << record % kGroupSize;
    if (group.deleted & bit) return 0;
    return record - page.deletedBefore - group.deletedBefore -
           std::popcount(group.deleted & (bit - 1));
  }

 private:
  static constexpr uint32_t kGroupSize = 64;
  static constexpr uint32_t kGroupsPerPage = 256;
  static constexpr uint32_t kPageSize = kGroupSize * kGroupsPerPage;

  struct PageT {
    uint32_t deletedBefore;
    uint32_t firstGroup;  // 0, where all groups are blank, for a page without deleted records
  };
  struct GroupT {
    uint64_t deleted = 0;        // a bit for each record
    uint32_t deletedBefore = 0;  // in its page
  };

  std::vector<PageT> pages_;  // up to the last deleted record
  std::vector<GroupT> groups_;
  uint32_t deleted_ = 0;
};
