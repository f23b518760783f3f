/*
 * Builds a B-tree from the bottom up. Insert packs ascending keys into page_; a finished leaf goes
 * to pageFile_ and its entry count to countFile_. EndInsertions reads back the first key of each
 * page to build the level above, until a level is a single page, and appends the counts. The
 * result is then copied to the target, whose reserved header is filled in last, when its offsets
 * are known.
 */
#include "storage/writetre.h"

#include "storage/fields.h"

WriteBTreeT::WriteBTreeT() = default;
WriteBTreeT::~WriteBTreeT() = default;

bool WriteBTreeT::StartSession() {
  header_ = {};
  previousKey_ = {};
  pagesWritten_ = 0;
  pageFile_ = {};
  countFile_ = {};
  return true;
}

bool WriteBTreeT::StartInsertions(unsigned long pageSize) {
  if (!IsBTreePageSize(pageSize)) return false;
  StartSession();
  header_.pageSize = pageSize;
  page_.Start(pageSize);
  return pageFile_.Create() && countFile_.Create();
}

bool WriteBTreeT::EndSession() {
  page_ = {};
  countFile_ = {};
  return true;
}

size_t WriteBTreeT::CountNumCharsTheSame(const unsigned char* a, const unsigned char* b) {
  return CommonPrefixLength(KeyText(a), KeyText(b));
}

// The swap makes the stored bytes little-endian: 258 becomes 02 01 00 00, which
// ReadBTreeT::CharToLong turns back.
void WriteBTreeT::WriteLongToBuff(uint32_t value, unsigned char* bytes) {
  StoreBigEndian(bytes, __builtin_bswap32(value));
}

bool WriteBTreeT::Insert(const unsigned char* key, const unsigned char* data,
                         unsigned long length) {
  int result = TreeInsert(key, data, length);
  if (result == kPageFull && NextPage()) result = TreeInsert(key, data, length);
  return result == kTreeOk;
}

int WriteBTreeT::TreeInsert(const unsigned char* key, const unsigned char* data,
                            unsigned long length) {
  const unsigned char* const previous = previousKey_.Bytes();
  const size_t shared = CountNumCharsTheSame(previous, key);
  // After "car", "card" passes because all 3 bytes of the old key are shared, and "cat" because t
  // is above r. "ca", an equal key and an empty key fail on shared < key[0].
  const bool ascends =
      shared < key[0] && (shared == previous[0] || key[1 + shared] > previous[1 + shared]);
  if (!countFile_ || !ascends || length > kMaxKeyLength) return kTreeError;

  unsigned char* const payload = page_.Add(KeyText(key), shared, 1 + length);
  // The previous key and the key count are still unchanged, so the same key can be inserted again
  // after NextPage.
  if (!payload) return kPageFull;
  payload[0] = length;
  std::copy_n(data, length, payload + 1);
  CopyKey(previousKey_.Bytes(), key);
  ++header_.keys;
  return kTreeOk;
}

// An empty page counts as success and is not written, so a tree without keys ends with no leaf
// pages.
bool WriteBTreeT::NextPage() { return countFile_ && (page_.Entries() == 0 || WriteLeafPage()); }

bool WriteBTreeT::AppendPage() {
  const uint64_t end = uint64_t{pagesWritten_++} * header_.pageSize;
  if (!pageFile_->Seek(end) || !pageFile_->Write(page_.Bytes().data(), header_.pageSize)) {
    return false;
  }
  page_.Start(header_.pageSize);
  return true;
}

bool WriteBTreeT::WriteLeafPage() {
  ++header_.leafPages;
  return countFile_->WriteShort(page_.Entries()) && AppendPage();
}

bool WriteBTreeT::WriteInternalPage(bool firstOfLevel) {
  if (firstOfLevel) page_.MarkFirstOfLevel();
  // The page after one that is filled to its last byte records no shared prefix.
  if (page_.IsFull()) previousKey_ = {};
  return AppendPage();
}

int WriteBTreeT::InsertKeyIntoInternalPage(const unsigned char* key, uint32_t child) {
  const size_t shared = CountNumCharsTheSame(previousKey_.Bytes(), key);
  unsigned char* const payload = page_.Add(KeyText(key), shared, kChildNumberSize);
  if (!payload) return kPageFull;
  WriteLongToBuff(child, payload);
  CopyKey(previousKey_.Bytes(), key);
  return kTreeOk;
}

// The new level grows at the end of the page file, right behind the level that it is built from.
bool WriteBTreeT::BuildNewLevel(uint32_t firstChild, uint32_t endChild) {
  for (uint32_t child = firstChild; child < endChild; ++child) {
    unsigned char key[kKeyBufferSize];
    const uint64_t position = uint64_t{child} * header_.pageSize + kFirstEntryOffset;
    if (!pageFile_->Seek(position) || !pageFile_->Read(key, sizeof key)) return false;
    while (InsertKeyIntoInternalPage(key, child) == kPageFull) {
      // The test holds only for the first page of the level, before AppendPage has raised
      // pagesWritten_.
      if (!WriteInternalPage(pagesWritten_ == endChild)) return false;
    }
  }
  return WriteInternalPage(pagesWritten_ == endChild);
}

bool WriteBTreeT::EndInsertions() {
  if (!NextPage()) return false;
  if (header_.leafPages > 0) {
    header_.levels = 0;
    uint32_t levelStart = 0;
    // Runs at least once, so even a lone leaf gets an interior root. With 300 leaves and 100
    // children to a page, pages 300 to 302 form one level and page 303 the root, giving levels =
    // 2.
    do {
      const uint32_t levelEnd = pagesWritten_;
      if (!BuildNewLevel(levelStart, levelEnd)) return false;
      ++header_.levels;
      levelStart = levelEnd;
    } while (pagesWritten_ - levelStart > 1);
    header_.rootPage = levelStart;
  }
  // AppendPage wrote last, so the position is the end of the pages, or 0 without keys.
  header_.keyCountTable = pageFile_->GetPosition();
  return pageFile_->CopyAll(countFile_.Get(), 0) && countFile_.Delete();
}

bool WriteBTreeT::WriteBlankHeader(FileClassT* target) {
  target_ = target;
  headerPosition_ = target->GetPosition();
  constexpr unsigned char kBlank[kBTreeHeaderSize] = {};
  return target->Write(kBlank, sizeof kBlank);
}

bool WriteBTreeT::CopyDataToDataFile() {
  if (!target_) return false;
  // Relative to the header, so the tree may begin anywhere in the target: a header at 1000 and
  // pages at 5096 give 4096.
  header_.pageDataStart = target_->GetPosition() - headerPosition_;
  return !pageFile_ || (target_->CopyAll(pageFile_.Get(), 0) && pageFile_.Delete());
}

bool WriteBTreeT::WriteFullHeader() {
  return target_ && target_->Seek(headerPosition_) && header_.Transfer(FieldWriterT{*target_}) &&
         target_->Flush();
}
