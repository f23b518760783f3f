#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "storage/status.h"

class FileClassT;

constexpr uint32_t kDeletedListMagic = 0xAB12CD34;

// The numbers of an index's deleted records. No operation clears the status.
//
// It is a bitmap in pages that exist only where a record has been deleted, so that a wild number
// costs little.
class ZARN_API ZarnRecordDeleterT {
 public:
  ZarnRecordDeleterT();

  ZARN_INLINE_API bool IsRecordDeleted(unsigned long number) const {
    return number / kPageBits < pages_.size() && (words_[WordIndex(number)] & Bit(number)) != 0;
  }
  ZARN_INLINE_API unsigned long GetNumberOfRecordsDeleted() const { return count_; }
  // Counts the deleted numbers from `from` up to, but not including, `to`.
  void GetDeletedRecordCount(unsigned long* count, unsigned long from, unsigned long to) const;
  // Whether a number has been added, removed or renumbered. Reading a block adds.
  bool Changed() const { return changed_; }
  // The owner knows the set to be as the file has it.
  void MarkStored() { changed_ = false; }

  // Calls visit(uint32_t) with each number, in ascending order.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (uint64_t page = 0; page < pages_.size(); ++page) {
      if (pages_[page] == kBlankPage) continue;
      for (uint64_t base = page * kPageBits; base < (page + 1) * kPageBits; base += kWordBits) {
        for (uint64_t word = words_[WordIndex(base)]; word != 0; word &= word - 1) {
          visit(static_cast<uint32_t>(base + std::countr_zero(word)));
        }
      }
    }
  }
  // `out` has room for all of them.
  void OutputDeletedRecords(unsigned long* out) const;

  // 0 is no record and is ignored; a number above 32 bits is kBadParameter. One that fails changes
  // nothing, and does not stop those after it.
  void DeleteRecordNum(unsigned long number, long* status);
  void DeleteRecordNums(const unsigned long* numbers, unsigned long n, long* status);
  void UnDeleteRecordNum(unsigned long number, long* status);
  void UnDeleteRecordNums(const unsigned long* numbers, unsigned long n, long* status);

  // Tells of more records, so that the bitmap grows once for all of them.
  void BringRecordsOnLine(unsigned long records);
  // Makes room for a number.
  void ExpandDeleteBuff(unsigned long number, long* status);

  // Renumbers after the records first to last have been merged without their deleted ones: those
  // leave the set, and the numbers after `last` move down. Changes nothing if it throws.
  void CompactDeletedRecordNumbers(unsigned long first, unsigned long last);

  // The stored block, at the file's position: magic, version, count, then the numbers ascending.
  uint64_t BlockLength() const;
  void WriteOutDeletedRecordNums(FileClassT* file, long* status) const;
  // Adds to the numbers already in the set.
  void ReadInDeletedRecordNums(FileClassT* file, long* status);

 private:
  static constexpr uint64_t kWordBits = 64;
  static constexpr uint64_t kPageWords = 256;
  static constexpr uint64_t kPageBits = kPageWords * kWordBits;
  static constexpr uint32_t kBlankPage = 0;  // all zeros; stands in for every page not yet needed

  static uint64_t Bit(uint64_t number) { return uint64_t{1} << number % kWordBits; }
  size_t WordIndex(uint64_t number) const {
    return pages_[number / kPageBits] + number % kPageBits / kWordBits;
  }
  void MakeRoom(uint32_t number);
  void Add(uint32_t number);

  std::vector<uint32_t> pages_;  // where each begins in words_
  std::vector<uint64_t> words_;
  uint32_t recordsOnLine_ = 0;
  uint32_t count_ = 0;
  bool changed_ = false;
};
