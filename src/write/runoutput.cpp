// The run builder's way out: sorting the keys, and writing them with their postings.
#include <algorithm>
#include <cstdlib>

#include "write/runbuilder.h"

bool RunBuilderT::EndIndexRun(const WordTypeT* word, long* status) {
  WriteRun(word, status);
  // The next run starts where this one ended. The result is true even after a failure, which shows
  // in the status alone.
  runs_->BeginIndexRun();
  return true;
}

bool RunBuilderT::EndIndexing(const WordTypeT* word, long* status) {
  WriteRun(word, status);
  // A negative status from writing the run is kept, not replaced by that of closing. The caller
  // must therefore have set the status beforehand.
  if (!runs_->Close() && *status >= 0) Fail(status, kCloseFailed);
  return true;
}

void RunBuilderT::WriteRun(const WordTypeT* word, long* status) {
  static constexpr WordTypeT kNoWord{};
  SortIndex();
  WriteIndex(status);
  const uint32_t* const values = (word ? word : &kNoWord)->values;
  // MFileT takes the run's length from the bytes written so far, so the index must be out by now.
  // The reset comes last, since sorting and writing still read the slots and pools.
  if (!runs_->EndIndexRun(values[0], values[1], values[2], values[3])) Fail(status, kWriteFailed);
  ResetInternalIndex();
}

void RunBuilderT::SortIndex() {
  PackHashTable();
  if (UserCompareFunction != PStrCmpH) return qsort3(slots_.data(), keys_, sizeof slots_[0]);
  // A slot is an offset in the word pool, so KeyOf(0) is the base that turns it into the address
  // of a key.
  if (keys_ > 0) sorter_.Sort({slots_.data(), keys_}, KeyOf(0));
}

// The entries lie back to back, which makes them quicker to find than in the sparse table.
void RunBuilderT::PackHashTable() {
  uint32_t* slot = slots_.data();
  // The step must match the one in Add: from 1, a key of three bytes leads to 1 + 17 + 3 = 21. The
  // keys come out in order of arrival.
  for (size_t entry = 1; entry < nextEntry_; entry += kEntryCharge + KeyOf(entry)[0]) {
    *slot++ = entry;
  }
}

void RunBuilderT::qsort3(void* elements, unsigned long count, unsigned long width) {
  sortWidth_ = width;
  qSortHelp(static_cast<unsigned char*>(elements), count);
}

void RunBuilderT::qSortHelp(unsigned char* elements, unsigned long count) {
  const auto compare = [](const void* a, const void* b, void* builder) {
    return static_cast<const RunBuilderT*>(builder)->HashTableCompare(a, b);
  };
  // The arguments of qsort_r are in glibc's order, with the context last.
  if (count > 1) qsort_r(elements, count, sortWidth_, compare, this);
}

int RunBuilderT::HashTableCompare(const void* a, const void* b) const {
  const auto keyAt = [this](const void* element) {
    uint32_t slot;
    std::memcpy(&slot, element, sizeof slot);
    return KeyOf(slot);
  };
  return UserCompareFunction(keyAt(a), keyAt(b));
}

void RunBuilderT::Exchange(void* a, void* b) const {
  auto* const first = static_cast<unsigned char*>(a);
  if (a != b) std::swap_ranges(first, first + sortWidth_, static_cast<unsigned char*>(b));
}

void RunBuilderT::WriteIndex(long* status) {
  const uint32_t postingSize = indexType_ == RecordMode ? sizeof(RecordPostingT)
                               : indexType_ == IdfMode  ? sizeof(IdfPostingT)
                                                        : sizeof(WordPostingT);
  writer_ = RunWriterT(runs_, outputArea_);
  for (const uint32_t slot : std::span(slots_.data(), keys_)) {
    const EntryT entry = Entry(slot);
    // The counts go ahead of the postings, so they come from the entry and not from following the
    // chain. Three word postings announce 24 bytes.
    writer_.PutHead(KeyOf(slot), {entry.occurrences, entry.postings * postingSize, entry.postings});
    postingToWrite_ = entry.first;
    while (!FillOutputBuffer()) writer_.Flush();
  }
  if (!writer_.Flush()) Fail(status, kWriteFailed);
}

template <class Link, class Make>
bool RunBuilderT::LayOutChain(Make make) {
  unsigned char* const start = writer_.Next();
  const size_t room = writer_.Room();
  size_t used = 0;
  size_t index = postingToWrite_;
  // Postings are not split: 20 bytes of room take two of 8 bytes, and the chain resumes at
  // postingToWrite_ after a flush.
  for (constexpr size_t kSize = sizeof make(0, Link{}); index != 0 && used + kSize <= room;) {
    const Link link = LinkAt<Link>(index);
    const auto posting = make(recordBase_ + link.record, link);
    std::memcpy(start + used, &posting, kSize);
    used += kSize;
    index = link.next;
  }
  writer_.Advance(used);
  postingToWrite_ = index;
  return index == 0;
}

bool RunBuilderT::FillOutputBuffer() {
  switch (indexType_) {
    case WordMode:
      return LayOutChain<WordLinkT>([](uint32_t record, WordLinkT link) {
        return WordPostingT{record, link.position};
      });
    case IdfMode:
      return LayOutChain<IdfLinkT>([](uint32_t record, IdfLinkT link) {
        // The padding is set, so that no undefined bytes get into the file.
        return IdfPostingT{record, link.count, 0};
      });
    default:
      return LayOutChain<LinkT>([](uint32_t record, LinkT) { return RecordPostingT{record}; });
  }
}
