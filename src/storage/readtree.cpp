// Opening a B-tree, and walking its keys. The search is in treesearch.cpp.
#include "storage/readtree.h"

#include "storage/fields.h"

namespace {

constexpr unsigned long kReadAheadPages = 64;
constexpr uint32_t kPreloadedPages = 16;
constexpr unsigned long kKeyCountBufferSize = 1024;

}  // namespace

ReadBTreeCursorT::ReadBTreeCursorT() = default;

void ReadBTreeCursorT::SwapWords() { current_ = !current_; }

// The key is not set here: the caller has already made it current. The data is copied, so the
// cursor does not depend on the page staying in the cache.
void ReadBTreeCursorT::StandOn(uint32_t page, uint32_t index,
                               const PageEntriesT<BTreeLeafPage>& entry) {
  page_ = page;
  index_ = index;
  nextOffset_ = entry.NextOffset();
  CopyKey(data_.Bytes(), entry.Payload());
}

ReadBTreeT::ReadBTreeT(unsigned long cacheShare)
    : cacheShare_(std::min<unsigned long>(cacheShare, INT32_MAX)),
      readAheadBudget_(kReadAheadPages) {}

ReadBTreeT::~ReadBTreeT() {
  if (file_) file_->ReturnBuffers(cacheShare_);
}

// The new header is read into a local, so a failed read leaves the reader on its former tree.
// After success the old root is dropped, and a load must come before the next search.
bool ReadBTreeT::ReadHeader(FileClassT* file) {
  const uint32_t position = file->GetPosition();
  BTreeFileHeader header;
  if (!header.Transfer(FieldReaderT{*file}) || !IsBTreePageSize(header.pageSize)) return false;
  if (file_) file_->ReturnBuffers(cacheShare_);
  file_ = file;
  headerPosition_ = position;
  header_ = header;
  root_.reset();
  return file->AddBuffers(static_cast<int>(cacheShare_));
}

// The root is the last page, so rootPage + 1 counts the pages, and the key count table must start
// right behind them. With rootPage 3, three leaves and one level, 3 + 1 <= 4 holds, the table
// starts four page sizes in, and it takes 6 bytes. The sums are done in 64 bits so that damaged
// fields cannot wrap around.
bool ReadBTreeT::FitsBefore(uint64_t fileEnd) const {
  if (IsEmpty()) return header_.leafPages == 0 && header_.keys == 0 && PageOffset(0) <= fileEnd;
  const uint64_t pages = uint64_t{header_.rootPage} + 1;
  const uint64_t leaves = header_.leafPages;
  return header_.pageDataStart >= kBTreeHeaderSize && leaves >= 1 && header_.levels >= 1 &&
         leaves + header_.levels <= pages && header_.keys >= leaves &&
         header_.keys <= leaves * header_.pageSize &&
         header_.keyCountTable == pages * header_.pageSize &&
         PageOffset(pages) + leaves * sizeof(uint16_t) <= fileEnd;
}

bool ReadBTreeT::LoadTree() {
  if (!file_ || !FitsBefore(kMaxFileLength)) return false;
  if (IsEmpty()) return true;
  auto root = std::make_unique_for_overwrite<unsigned char[]>(header_.pageSize);
  if (!file_->Seek(PageOffset(header_.rootPage)) || !file_->Read(root.get(), header_.pageSize)) {
    return false;
  }
  // Kept only once it has been read whole. The root lives here and not in the page cache, which is
  // why FetchPage refuses its number.
  root_ = std::move(root);
  return true;
}

bool ReadBTreeT::FastLoadTreeInfo() {
  if (!LoadTree()) return false;
  const uint32_t end = IsEmpty() ? 0 : header_.rootPage;
  // Takes the pages just below the root: 4 to 19 for a root at 20, and 0 to 4 for one at 5, where
  // the minimum keeps the start from wrapping below zero.
  for (uint32_t page = end - std::min(end, kPreloadedPages); page < end; ++page) {
    if (!file_->GetBuffer(PageOffset(page), header_.pageSize)) return false;
  }
  return true;
}

const unsigned char* ReadBTreeT::FetchPage(uint32_t page) {
  if (IsEmpty() || page >= header_.rootPage) return nullptr;
  return file_->GetBuffer(PageOffset(0), header_.rootPage + 1, readAheadBudget_, PageOffset(page),
                          header_.pageSize);
}

// Turns a key into the one that follows it on its page. Fails, leaving it alone, unless that one is
// greater.
bool ReadBTreeT::ReadKey(LeafEntriesT& entries, unsigned char* key) {
  if (!entries.Next()) return false;
  const std::string_view suffix = entries.Suffix();
  unsigned char* const rest = key + 1 + entries.shared;
  // The first new byte must exceed the one it replaces: after "abc", two shared bytes and "d" make
  // "abd", while "b" is refused. When the whole old key is shared, the new one only extends it and
  // needs no such test.
  if (entries.shared < key[0] && static_cast<unsigned char>(suffix[0]) <= rest[0]) return false;
  key[0] = entries.length;
  std::memcpy(rest, suffix.data(), suffix.size());
  return true;
}

// `index` may be kLastOnPage. The key has to lie strictly between the bounds that are given.
bool ReadBTreeT::GetNthKeyInPage(ReadBTreeCursorT* cursor, uint32_t page, uint32_t index,
                                 const unsigned char* above, const unsigned char* below) {
  const unsigned char* const bytes = FetchPage(page);
  LeafEntriesT entries(bytes, header_.pageSize);
  if (!bytes || !entries.First()) return false;
  // Building in the spare key keeps the current one intact on failure, and also keeps `above` or
  // `below` valid, since the steps pass the current key as the bound.
  unsigned char* const key = cursor->SpareKey();
  CopyKey(key, bytes + kFirstEntryOffset);
  uint32_t reached = 0;
  for (; reached < index && !entries.AtEnd(); ++reached) {
    if (!ReadKey(entries, key)) return false;
  }
  if (reached < index && index != kLastOnPage) return false;
  // Keys on one page are checked by ReadKey; this extends the strict order across page borders and
  // to steps backwards.
  if ((above && pstrcmp(key, above) <= 0) || (below && pstrcmp(key, below) >= 0)) return false;
  cursor->SwapWords();
  cursor->StandOn(page, reached, entries);
  return true;
}

int ReadBTreeT::NextKey(ReadBTreeCursorT* cursor) {
  if (IsEmpty()) return kEndOfTree;
  // An offset of 0 means that the cursor stands nowhere, which is reported as kTreeError.
  const unsigned char* const bytes = cursor->nextOffset_ ? FetchPage(cursor->page_) : nullptr;
  if (!bytes) return kTreeError;
  unsigned char* const key = cursor->keys_[cursor->current_].Bytes();
  LeafEntriesT entries(bytes, header_.pageSize, cursor->nextOffset_, key[0]);
  // Leaves are the pages from 0 to leafPages - 1 in key order, so the next key opens the following
  // page.
  if (entries.AtEnd()) {
    if (cursor->page_ + 1 >= header_.leafPages) return kEndOfTree;
    return GetNthKeyInPage(cursor, cursor->page_ + 1, 0, key) ? kTreeOk : kTreeError;
  }
  // Working in the current key is allowed here because ReadKey changes nothing unless it succeeds.
  if (!ReadKey(entries, key)) return kTreeError;
  cursor->StandOn(cursor->page_, cursor->index_ + 1, entries);
  return kTreeOk;
}

// A key can only be rebuilt from the start of its page.
int ReadBTreeT::PreviousKey(ReadBTreeCursorT* cursor) {
  const bool firstOnPage = cursor->index_ == 0;
  // A cursor that stands nowhere has page and index 0 too, so it also gets kStartOfTree.
  if (firstOnPage && cursor->page_ == 0) return kStartOfTree;
  const uint32_t page = firstOnPage ? cursor->page_ - 1 : cursor->page_;
  const uint32_t index = firstOnPage ? kLastOnPage : cursor->index_ - 1;
  return GetNthKeyInPage(cursor, page, index, nullptr, cursor->Key()) ? kTreeOk : kTreeError;
}

bool ReadBTreeT::GetNthKey(ReadBTreeCursorT* cursor, unsigned long n) {
  if (n == 0 || n > header_.keys) return false;
  FileClassT table(file_, kKeyCountBufferSize);
  if (!table.Seek(PageOffset(0) + header_.keyCountTable)) return false;
  unsigned short keys = 0;
  for (uint32_t page = 0; page < header_.leafPages && table.ReadShort(&keys); ++page) {
    // With 5, 3 and 4 keys on the leaves, n = 7 becomes 2 after the first leaf and ends at index 1
    // of the second.
    if (n <= keys) return GetNthKeyInPage(cursor, page, n - 1);
    n -= keys;
  }
  return false;
}
