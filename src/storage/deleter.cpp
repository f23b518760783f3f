/*
 * Keeps a set of record numbers as a paged bitmap and stores it as a flat list. pages_ maps each
 * run of 16384 numbers to its words in words_, and the runs that have needed no page share one
 * page of zeros at the front. Additions go through Add, which gives the number a real page before
 * setting its bit. count_ has to follow every change, since the stored block's length and count
 * come from it.
 */
#include "storage/deleter.h"

#include <algorithm>

#include "storage/fields.h"
#include "storage/status.h"

namespace {

constexpr uint32_t kBlockVersion = 1;
constexpr uint64_t kBlockHeaderWords = 3;

}  // namespace

ZarnRecordDeleterT::ZarnRecordDeleterT() = default;

void ZarnRecordDeleterT::BringRecordsOnLine(unsigned long records) {
  recordsOnLine_ = Clamp32(uint64_t{recordsOnLine_} + Clamp32(records));
}

// Each step leaves a sound set behind, in case the next one throws.
void ZarnRecordDeleterT::MakeRoom(uint32_t number) {
  // The shared blank page takes the first words, so no real page begins at 0, the value of
  // kBlankPage.
  if (words_.empty()) words_.resize(kPageWords);
  const size_t page = number / kPageBits;
  if (page >= pages_.size()) {
    // Number 40000 falls in page 2, so the table grows to at least three entries.
    pages_.resize(std::max(number, recordsOnLine_) / kPageBits + 1, kBlankPage);
  }
  if (pages_[page] != kBlankPage) return;
  words_.resize(words_.size() + kPageWords);
  pages_[page] = words_.size() - kPageWords;
}

// The caller makes sure that the number is not in the set yet, or count_ would count it twice.
void ZarnRecordDeleterT::Add(uint32_t number) {
  MakeRoom(number);
  words_[WordIndex(number)] |= Bit(number);
  ++count_;
  changed_ = true;
}

void ZarnRecordDeleterT::ExpandDeleteBuff(unsigned long number, long* status) {
  if (!Fits32(number)) return Fail(status, kBadParameter);
  Shielded(status, [&] { MakeRoom(number); });
}

void ZarnRecordDeleterT::DeleteRecordNum(unsigned long number, long* status) {
  if (!Fits32(number)) return Fail(status, kBadParameter);
  if (number != 0 && !IsRecordDeleted(number)) Shielded(status, [&] { Add(number); });
}

void ZarnRecordDeleterT::UnDeleteRecordNum(unsigned long number, long*) {
  if (!IsRecordDeleted(number)) return;
  words_[WordIndex(number)] &= ~Bit(number);
  --count_;
  changed_ = true;
}

void ZarnRecordDeleterT::DeleteRecordNums(const unsigned long* numbers, unsigned long n,
                                          long* status) {
  for (unsigned long i = 0; i < n; ++i) DeleteRecordNum(numbers[i], status);
}

void ZarnRecordDeleterT::UnDeleteRecordNums(const unsigned long* numbers, unsigned long n,
                                            long* status) {
  for (unsigned long i = 0; i < n; ++i) UnDeleteRecordNum(numbers[i], status);
}

void ZarnRecordDeleterT::OutputDeletedRecords(unsigned long* out) const {
  ForEach([&out](uint32_t number) { *out++ = number; });
}

void ZarnRecordDeleterT::GetDeletedRecordCount(unsigned long* count, unsigned long from,
                                               unsigned long to) const {
  *count = 0;
  const uint64_t end = std::min<uint64_t>(to, pages_.size() * kPageBits);
  for (uint64_t number = from; number < end;) {
    const uint64_t step = pages_[number / kPageBits] == kBlankPage ? kPageBits : kWordBits;
    // Drops the bits below `number`. For 70 up to 200 on a real page, the turns take 70 to 127,
    // 128 to 191 and 192 to 199, the last cut by the mask for `end`.
    uint64_t word = words_[WordIndex(number)] & ~(Bit(number) - 1);
    if (number / kWordBits == end / kWordBits) word &= Bit(end) - 1;
    *count += std::popcount(word);
    number += step - number % step;
  }
}

void ZarnRecordDeleterT::CompactDeletedRecordNumbers(unsigned long first, unsigned long last) {
  ZarnRecordDeleterT renumbered;
  renumbered.recordsOnLine_ = recordsOnLine_;
  renumbered.changed_ = true;
  uint32_t dropped = 0;
  ForEach([&](uint32_t number) {
    if (number >= first && number <= last) {
      ++dropped;
    } else {
      // With 3, 5 and 9 deleted, merging 1 to 6 drops two, and 9 becomes 7.
      renumbered.Add(number - dropped);
    }
  });
  *this = std::move(renumbered);
}

uint64_t ZarnRecordDeleterT::BlockLength() const {
  return (kBlockHeaderWords + count_) * sizeof(uint32_t);
}

void ZarnRecordDeleterT::WriteOutDeletedRecordNums(FileClassT* file, long* status) const {
  FieldWriterT fields{*file};
  fields.Long(kDeletedListMagic);
  fields.Long(kBlockVersion);
  fields.Long(count_);
  ForEach([&fields](uint32_t number) { fields.Long(number); });
  if (!fields.ok) Fail(status, kWriteFailed);
}

void ZarnRecordDeleterT::ReadInDeletedRecordNums(FileClassT* file, long* status) {
  FieldReaderT fields{*file};
  uint32_t magic = 0;
  uint32_t count = 0;
  fields.Long(magic);
  if (fields.ok && magic != kDeletedListMagic) return Fail(status, kNotAnIndex);
  fields.Long(uint32_t{kBlockVersion});
  fields.Long(count);
  for (; count > 0 && fields.ok; --count) {
    uint32_t number = 0;
    long added = kOk;
    fields.Long(number);
    // A failed read leaves `number` at 0, which is ignored here. The local status tells a failure
    // of this add from one that the caller's status already held.
    DeleteRecordNum(number, &added);
    if (added < 0) return Fail(status, added);
  }
  if (!fields.ok) Fail(status, kReadFailed);
}
