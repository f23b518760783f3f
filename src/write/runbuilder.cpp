// Collecting keys. Writing them out is in runoutput.cpp.
#include "write/runbuilder.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "storage/options.h"

// One variable serves all builders, so making a builder changes the order for those that exist
// already.
int (*UserCompareFunction)(const void*, const void*) = nullptr;

namespace {

constexpr size_t kOwnBufferSize = 60000;
constexpr size_t kMinOutputAreaSize = 4096;
// This is kEntryCharge, 17, and a key of 255 bytes.
constexpr size_t kLongestEntry = 272;
constexpr size_t kSparePostings = 2;
constexpr uint16_t kMaxRecordInRun = UINT16_MAX;
constexpr uint16_t kMaxCountInRun = 0xC000;
constexpr uint64_t kHashFactor = 0x9E3779B97F4A7C15;

// A word posting takes 8 bytes in the pool but is charged 12, so 60000 bytes count as 5000
// postings.
constexpr size_t PostingCharge(int indexType) {
  return indexType == RecordMode ? 4 : indexType == IdfMode ? 6 : 12;
}

// A key's head is its first eight bytes as an entry stores them. Most keys are no longer than that.
constexpr size_t kHeadLength = 7;

// The length, the first byte and six more make one number: the key cat gives 3, c, a, t and four
// zeros. For keys of up to seven bytes, equal heads mean equal keys.
uint64_t HeadOf(KeyViewT key) {
  return uint64_t{key.length} << 56 | uint64_t{key.first} << 48 |
         LeadingBytes(key.rest, key.length - 1) >> 16;
}

// The eight bytes of a long key that end at `end`, or with the key.
uint64_t BytesUpTo(KeyViewT key, size_t end) {
  // In a key of 20 bytes, counted from 0, the call with end 15 covers bytes 7 to 14, and the one
  // with end 23 is cut back to bytes 12 to 19. The overlap avoids reading behind the key.
  const size_t restEnd = std::min<size_t>(end, key.length) - 1;
  return LeadingBytes(key.rest + std::max(restEnd, sizeof(uint64_t)) - sizeof(uint64_t), restEnd);
}

size_t Hash(KeyViewT key, uint64_t head) {
  uint64_t hash = head * kHashFactor;
  for (size_t done = kHeadLength; done < key.length; done += sizeof hash) {
    hash = (std::rotl(hash, 29) ^ BytesUpTo(key, done + sizeof hash)) * kHashFactor;
  }
  // Multiplication carries upwards, so the top 16 bits are the best mixed. FindSlot masks them to
  // the table's size.
  return hash >> 48;
}

}  // namespace

RunBuilderT::RunBuilderT(unsigned short slots, int indexType, void* buffer1, unsigned long size1,
                         void* buffer2, unsigned long size2, void* buffer3, unsigned long size3,
                         int (*compare)(const void*, const void*))
    : indexType_(indexType), slots_(slots) {
  UserCompareFunction = compare ? compare : PStrCmpH;
  SetBuffers(buffer1, size1, buffer2, size2, buffer3, size3);
}

RunBuilderT::~RunBuilderT() = default;

void RunBuilderT::SetBuffers(void* buffer1, unsigned long size1, void* buffer2, unsigned long size2,
                             void* buffer3, unsigned long size3) {
  const auto area = [this](size_t i, void* buffer, size_t size) -> std::span<unsigned char> {
    if (buffer) return {static_cast<unsigned char*>(buffer), size};
    ownBuffers_[i].resize(kOwnBufferSize);
    return ownBuffers_[i];
  };
  postingPool_ = area(0, buffer1, size1);
  wordPool_ = area(1, buffer2, size2);
  outputArea_ = area(2, buffer3, size3);
  // Three comparisons sort by size: 10, 20, 30 becomes 20, 10, 30, then 20, 30, 10, then 30, 20,
  // 10.
  if (postingPool_.size() < wordPool_.size()) std::swap(postingPool_, wordPool_);
  if (wordPool_.size() < outputArea_.size()) std::swap(wordPool_, outputArea_);
  if (postingPool_.size() < wordPool_.size()) std::swap(postingPool_, wordPool_);

  // Links and the sorter address their pools with 16 bits.
  wordPool_ = wordPool_.first(std::min<size_t>(wordPool_.size(), UINT16_MAX));
  const size_t postings = postingPool_.size() / PostingCharge(indexType_);
  postingCapacity_ = std::min<size_t>(postings - kSparePostings, UINT16_MAX);
  ready_ = IsIndexMode(indexType_) && std::has_single_bit(slots_.size()) &&
           wordPool_.size() > kLongestEntry + kShortKeySize;
  // After a flush there must be room for at least one posting, or WriteIndex would loop forever.
  if (outputArea_.size() < kMinOutputAreaSize) {
    ownOutputArea_.resize(kMinOutputAreaSize);
    outputArea_ = ownOutputArea_;
  }
  // A key takes more than kEntryCharge bytes of the pool, so there can be no more keys than this.
  sorter_.Reserve(wordPool_.size() / kEntryCharge);

  ResetInternalIndex();
  recordBase_ = 0;
  recordInRun_ = 1;
  wordPosition_ = 0;
}

void RunBuilderT::ResetInternalIndex() {
  std::fill(slots_.begin(), slots_.end(), 0);
  // Offset 0 stands for an empty slot and index 0 for the end of a chain, so both pools start at
  // 1. The record number and word position are left alone, because the next run may begin in the
  // middle of a record.
  nextEntry_ = 1;
  nextPosting_ = 1;
  keys_ = 0;
  full_ = false;
}

// The key's slot, or the empty one that it would take; null when the table is too crowded.
inline uint32_t* RunBuilderT::FindSlot(KeyViewT key, uint64_t head) {
  const size_t home = Hash(key, head);
  for (size_t probe = 0; probe < (slots_.size() + 1) / 2; ++probe) {
    uint32_t* const slot = &slots_[(home + probe) & (slots_.size() - 1)];
    // Keys are not removed one by one, so the first empty slot proves that the key is absent.
    if (*slot == 0) return slot;
    const unsigned char* const stored = KeyOf(*slot);
    if (LoadBigEndian<uint64_t>(stored) == head &&
        (key.length <= kHeadLength || std::memcmp(stored + 2, key.rest, key.length - 1) == 0)) {
      return slot;
    }
  }
  return nullptr;
}

template <class Link>
uint16_t RunBuilderT::NewLink(uint16_t record, [[maybe_unused]] uint32_t position) {
  Link& link = LinkAt<Link>(nextPosting_);
  link.record = record;
  link.next = 0;
  if constexpr (std::is_same_v<Link, IdfLinkT>) link.count = 1;
  if constexpr (std::is_same_v<Link, WordLinkT>) link.position = position;
  return nextPosting_++;
}

template <class Link>
void RunBuilderT::Extend(EntryT& entry, uint32_t position) {
  Link& last = LinkAt<Link>(entry.last);
  if constexpr (std::is_same_v<Link, WordLinkT>) {
    if ((last.record == recordInRun_) & (last.position == position)) return;
  } else if (last.record == recordInRun_) {
    if constexpr (std::is_same_v<Link, IdfLinkT>) last.count += last.count < kMaxCountInRun;
    ++entry.occurrences;
    return;
  }
  // Appending at the tail keeps postings in order of arrival. In idf mode, a key met twice in
  // record 3 and once in record 5 has two postings and three occurrences.
  entry.last = last.next = NewLink<Link>(recordInRun_, position);
  ++entry.postings;
  ++entry.occurrences;
}

template <class Link>
int RunBuilderT::Add(KeyViewT key, unsigned long flags) {
  const uint64_t head = HeadOf(key);
  uint32_t* const slot = full_ ? nullptr : FindSlot(key, head);
  // Leaving before wordPosition_ moves lets the same key be tried again after the run has ended,
  // and get the same position.
  if (!slot) return kNoRoom;
  if (!(flags & kWordKeepPosition) || wordPosition_ == 0) ++wordPosition_;
  const bool once = flags & kWordOncePerRun;
  if (*slot == 0) {
    const size_t entry = *slot = nextEntry_;
    const uint16_t link = once ? NewLink<Link>(1, 1) : NewLink<Link>(recordInRun_, wordPosition_);
    Entry(entry) = {1, 1, link, link};
    StoreBigEndian(KeyOf(entry), head);
    if (key.length > kHeadLength) std::memcpy(KeyOf(entry) + 2, key.rest, key.length - 1);
    // A key of one byte fills its 18 bytes exactly: 10 for EntryT and 8 for the head.
    nextEntry_ = entry + kEntryCharge + key.length;
    ++keys_;
  } else if (!once) {
    Extend<Link>(Entry(*slot), wordPosition_);
  }
  // The test comes after storing, so that the next call has room for the longest key and one more
  // posting without measuring anything first.
  full_ = wordPool_.size() - nextEntry_ < kLongestEntry || nextPosting_ >= postingCapacity_;
  return full_ ? kStoredLast : kStored;
}

int RunBuilderT::AddKey(KeyViewT key, unsigned long flags) {
  if (!ready_) return kNotReady;
  if (indexType_ == WordMode) return Add<WordLinkT>(key, flags);
  return indexType_ == IdfMode ? Add<IdfLinkT>(key, flags) : Add<LinkT>(key, flags);
}

int RunBuilderT::IndexWord(const WordTypeT* word, unsigned long length, unsigned long flags,
                           unsigned long, int* existed) {
  if (length == 0 || length > kMaxKeyLength) return kNoRoom;
  const size_t keysBefore = keys_;
  const int result = AddKey(ViewOf(word->text, length), flags);
  if (result == kStored || result == kStoredLast) *existed = keys_ == keysBefore;
  return result;
}

void RunBuilderT::IncrementRecord(const WordTypeT* word, long* status) {
  if (wordPosition_ == 0) Fail(status, kEmptyRecord);
  // Links hold the record in 16 bits, so the run ends here, while its base still applies. Record
  // 65536 then becomes record 1 from base 65535.
  if (recordInRun_ == kMaxRecordInRun) {
    EndIndexRun(word, status);
    recordBase_ += kMaxRecordInRun;
    recordInRun_ = 0;
  }
  ++recordInRun_;
  wordPosition_ = 0;
}
