/*
 * Adds up record and hit counts for each distinct term. A map leads from a term's text to an index
 * into a vector of counts, and entries are only ever appended, so an index holds until Reset or
 * SetCacheSize empties both. IndexOf answers the vector's size for an unknown term, which is at
 * once the place of the next entry and an index that reads as zeros.
 */
#include "query/wordcounts.h"

#include <algorithm>

#include "storage/bytes.h"
#include "storage/status.h"

namespace {

constexpr uint32_t kHashFactor = 4;

void AddClamped(uint32_t& count, unsigned long more) {
  // Both numbers fit 32 bits before they are added in 64, so the sum cannot wrap: 4294967290 plus
  // 10 stays at 4294967295.
  count = Clamp32(uint64_t{count} + Clamp32(more));
}

}  // namespace

void WordCountCacheT::SetCacheSize(unsigned long size, long* status) {
  Reset();
  Shielded(status, [&] { entries_.reserve(Clamp32(size)); });
}

void WordCountCacheT::Reset() {
  entries_.clear();
  indexes_.clear();
}

long WordCountCacheT::AddWordCount(const unsigned char* word, unsigned long length,
                                   unsigned long records, unsigned long hits, long* status) {
  *status = kOk;
  const size_t index = IndexOf(AsText(word, length));
  if (index == entries_.size()) {
    entries_.emplace_back();
    indexes_.emplace(AsText(word, length), index);
  }
  AddClamped(entries_[index].records, records);
  AddClamped(entries_[index].hits, hits);
  return static_cast<long>(index);
}

long WordCountCacheT::GetWordCount(const unsigned char* word, unsigned long length,
                                   unsigned long* records, unsigned long* hits,
                                   long* status) const {
  // The index given for an unknown term is not reserved: the next new term that is added takes it.
  const auto index = static_cast<long>(IndexOf(AsText(word, length)));
  GetWordCount(index, records, hits, status);
  return index;
}

void WordCountCacheT::GetWordCount(long index, unsigned long* records, unsigned long* hits,
                                   long*) const {
  // The cast turns a negative index into a huge one, so this single comparison rejects both ends.
  const bool used = static_cast<size_t>(index) < entries_.size();
  const WordCountEntry entry = used ? entries_[index] : WordCountEntry{};
  *records = entry.records;
  *hits = entry.hits;
}

void WordCountCacheT::HashWord(const unsigned char* word, unsigned long length, unsigned long* key,
                               unsigned long* second) const {
  uint32_t hash = 0;
  // Each step shifts the earlier bytes up by two bits, and what passes bit 31 is lost. "ab" gives
  // 96, then 96 * 4 + 97 = 481.
  for (unsigned long i = 0; i < length; ++i) hash = hash * kHashFactor + word[i] - 1;
  *key = std::max<uint32_t>(hash, 1);
  *second = length;
}

size_t WordCountCacheT::IndexOf(std::string_view word) const {
  const auto found = indexes_.find(word);
  return found == indexes_.end() ? entries_.size() : found->second;
}
