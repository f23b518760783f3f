/*
 * Keeps a set of stop words as 64-bit hash pairs and answers whether a word is among them. A
 * lookup tries a bit filter first, then a few slots of an open-addressed table, then an overflow
 * set for pairs that found no slot. Words come singly or from a text file, one to a line, and the
 * table doubles before it is more than half full. Pairs are not removed one by one, and the lookup
 * relies on that.
 */
#include "text/stoplist.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "storage/bytes.h"
#include "storage/status.h"

namespace {

constexpr uint64_t kFreeSlot = 0;  // also the pair of the empty word
// Must be a power of two, because Probe wraps with a mask and Grow only doubles.
constexpr size_t kFirstSlotCount = 2048;
constexpr size_t kFilterBitsPerSlot = 50;
constexpr size_t kMinSlotsPerPair = 2;
constexpr size_t kProbeLimit = 10;

constexpr size_t kMaxLineLength = 259;
constexpr size_t kFileBufferSize = 4096;

// Both hashes wrap at 32 bits. "a" gives 96 and 97; "ab" gives 96 * 4 + 98 - 1 = 481 and 97 * 32 +
// 98 = 3202.
uint64_t HashPair(std::string_view word) {
  uint32_t h1 = 0;
  uint32_t h2 = 0;
  for (const unsigned char byte : word) {
    h1 = h1 * 4 + byte - 1;
    h2 = ((h2 << 5) + byte) ^ (h2 >> 31);
  }
  return uint64_t{h1} << 32 | h2;
}

// Where a pair goes among `count` places. Either hash alone is shared by many short words, so both
// are stirred in.
size_t Place(uint64_t pair, size_t count) {
  constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  // Scales the top 32 bits of the product to the range below count, which need not be a power of
  // two: 0x80000000 with 2048 places gives 1024.
  return (pair * kGoldenRatio >> 32) * count >> 32;
}

// The slot that holds the pair, or else the free one where it would go; null when there is neither.
template <class SlotsT>
auto Probe(SlotsT& slots, uint64_t pair) -> decltype(slots.data()) {
  size_t slot = Place(pair, slots.size());
  for (size_t step = 1; step <= kProbeLimit; ++step) {
    if (slots[slot] == pair || slots[slot] == kFreeSlot) return &slots[slot];
    // The steps grow, so the slots tried lie 0, 1, 3, 6, 10, 15, 21, 28, 36 and 45 past the first.
    slot = (slot + step) & (slots.size() - 1);
  }
  return nullptr;
}

// Reads up to and including a line feed, or until the buffer is full. Empty at the end of the file.
std::string_view ReadLine(FILE* file, char (&buffer)[kMaxLineLength]) {
  size_t length = 0;
  for (int c = 0; length < kMaxLineLength && c != '\n' && (c = std::getc(file)) != EOF;) {
    buffer[length++] = static_cast<char>(c);
  }
  return {buffer, length};
}

}  // namespace

bool StopListT::TableT::Has(PairT pair) const {
  // Without the first test the empty word would match a free slot. The second keeps Probe off a
  // table with no slots.
  if (pair == kFreeSlot || filter.empty() || !filter[Place(pair, filter.size())]) return false;
  const PairT* slot = Probe(pairTable, pair);
  // A free slot proves the pair absent, since Add would have used it. Only a null result leads to
  // the overflow set.
  return slot ? *slot == pair : overflow.contains(pair);
}

void StopListT::TableT::Add(PairT pair) {
  if (PairT* slot = Probe(pairTable, pair)) {
    *slot = pair;
  } else {
    // This may throw, so it comes before the filter and the count change.
    overflow.insert(pair);
  }
  filter[Place(pair, filter.size())] = true;
  ++pairCount;
}

void StopListT::Grow() {
  TableT grown;
  grown.pairTable.resize(std::max(kFirstSlotCount, 2 * table_.pairTable.size()), kFreeSlot);
  grown.filter.resize(kFilterBitsPerSlot * grown.pairTable.size());
  for (const PairT pair : table_.pairTable) {
    if (pair != kFreeSlot) grown.Add(pair);
  }
  for (const PairT pair : table_.overflow) grown.Add(pair);
  // Reached only when the new table is complete, so running out of memory earlier leaves the old
  // one as it was.
  table_ = std::move(grown);
}

void StopListT::ExpandStopList(long* status) {
  Shielded(status, [&] { Grow(); });
}

void StopListT::AddStopWord(const unsigned char* word, unsigned long length, long* status) {
  Guarded(status, [&] {
    const PairT pair = HashPair(AsText(word, length));
    if (pair != kFreeSlot && !table_.Has(pair)) {
      if (table_.pairCount >= table_.pairTable.size() / kMinSlotsPerPair) Grow();
      table_.Add(pair);
    }
    // Duplicates and empty words count too, but not a word whose insertion threw.
    ++wordCount_;
  });
}

void StopListT::AddTextStopWordList(const char* path, long* status) {
  const auto close = [](FILE* file) { std::fclose(file); };
  const std::unique_ptr<FILE, decltype(close)> file(std::fopen(path, "rb"));
  if (!file) return Fail(status, kOpenFailed);
  std::setvbuf(file.get(), nullptr, _IOFBF, kFileBufferSize);

  char buffer[kMaxLineLength];
  while (true) {
    const std::string_view line = ReadLine(file.get(), buffer);
    // Comes before the line is used, since an error can cut a line short.
    if (std::ferror(file.get())) return Fail(status, kReadFailed);
    if (line.empty()) return;
    if (line.starts_with('#')) continue;
    // "the\tx\r\n" gives "the". Spaces stay part of the word.
    const std::string_view word = line.substr(0, line.find_first_of("\n\r\t"));
    AddStopWord(AsBytes(word.data()), word.size(), status);
    if (*status < 0) return;
  }
}

BooleanT StopListT::IsStopWord(unsigned long start, const unsigned char* bytes,
                               unsigned long end) const {
  return start < end && table_.Has(HashPair(AsText(bytes + start, end - start)));
}

unsigned long StopListT::NumStopWordsInserted() const { return Clamp32(wordCount_); }
