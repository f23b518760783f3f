#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "storage/pstring.h"

// A stored B-tree is a header, the leaf pages in key order, the interior levels from the lowest up
// with the root last, and a table of 16-bit counts of the keys on each leaf. There is at least one
// interior level, and each of its keys is the first key of its child.

// What the operations of the writer and the reader give.
constexpr int kTreeError = 0;
constexpr int kTreeOk = 1;
constexpr int kPageFull = 3;
constexpr int kNextGreaterKey = 6;
constexpr int kExactKey = 7;
constexpr int kEndOfTree = 8;
constexpr int kStartOfTree = 9;

constexpr uint32_t kBTreeHeaderMagic = 96969696;
constexpr uint32_t kBTreeHeaderSize = 40;
constexpr uint32_t kBTreePageSize = 4096;  // of every tree that the library writes
constexpr uint32_t kNoRootPage = UINT32_MAX;

constexpr bool IsBTreePageSize(uint64_t size) {
  constexpr uint64_t kSmallest = 1024;
  constexpr uint64_t kLargest = 65536;
  return size >= kSmallest && size <= kLargest && size % kSmallest == 0;
}

struct BTreeFileHeader {
  uint32_t pageDataStart = kBTreeHeaderSize;  // from the header's first byte
  uint32_t keyCountTable = 0;                 // from the first page
  uint32_t rootPage = kNoRootPage;
  uint32_t leafPages = 0;
  uint32_t pageSize = kBTreePageSize;
  uint32_t levels = 1;  // above the leaves
  uint32_t keys = 0;

  // Takes a FieldReaderT or a FieldWriterT.
  template <class Fields>
  bool Transfer(Fields fields) {
    fields.Long(uint32_t{kBTreeHeaderMagic});
    fields.Offset(pageDataStart);
    fields.Offset(keyCountTable);
    fields.Long(rootPage);
    fields.Long(leafPages);
    fields.Long(pageSize);
    fields.Long(levels);
    fields.Long(keys);
    return fields.ok;
  }
};

// A page is a byte that no reader needs, then entries, then zeros if any room is left. An entry is
//
//   the key's length | how many bytes it shares with the key before | the rest of it | payload
//
// except that the first has nothing to share and lacks the second field. A leaf's payload is a
// length-prefixed data record; an interior page's is a child's page number, least significant byte
// first.
enum PageKindT { BTreeLeafPage, BTreeInteriorPage };

constexpr size_t kFirstEntryOffset = 1;
constexpr size_t kChildNumberSize = 4;

inline size_t CommonPrefixLength(std::string_view a, std::string_view b) {
  return std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
}

// Steps through the entries of a page without trusting any of its bytes.
template <PageKindT kKind>
class PageEntriesT {
 public:
  // Stands before the entry at `offset`, which follows a key of `previousLength` bytes.
  PageEntriesT(const unsigned char* page, size_t size, size_t offset = kFirstEntryOffset,
               size_t previousLength = 0)
      : length(previousLength), page_(page), size_(size), next_(offset) {}

  bool AtEnd() const { return next_ >= size_ || page_[next_] == 0; }

  // Reads the first entry of the page. False when it is damaged or missing.
  bool First() { return !AtEnd() && Take(page_[next_], 0, next_ + 1); }
  // Reads any later entry; not at the end. False when it is damaged.
  bool Next() {
    if (next_ + 1 == size_ || page_[next_ + 1] > length) return false;
    return Take(page_[next_], page_[next_ + 1], next_ + 2);
  }

  std::string_view Suffix() const { return AsText(suffix_, length - shared); }
  const unsigned char* Payload() const { return suffix_ + length - shared; }
  size_t NextOffset() const { return next_; }

  size_t length;      // of the whole key
  size_t shared = 0;  // always less than that

 private:
  bool Take(size_t keyLength, size_t sharedLength, size_t suffix) {
    const size_t payload = suffix + keyLength - sharedLength;
    if (sharedLength >= keyLength || payload >= size_) return false;
    length = keyLength;
    shared = sharedLength;
    suffix_ = page_ + suffix;
    next_ = payload + (kKind == BTreeLeafPage ? 1 + page_[payload] : kChildNumberSize);
    return next_ <= size_;
  }

  const unsigned char* page_;
  size_t size_;
  size_t next_;
  const unsigned char* suffix_ = nullptr;
};

// Fills one page after another. Even the smallest page has room for the largest first entry.
class PageBuilderT {
 public:
  void Start(size_t size) {
    bytes_.assign(size, 0);
    filled_ = entries_ = 0;
  }

  // `shared` counts the bytes that the key has in common with the one before, on whichever page.
  // Gives the place of the payload for the caller to fill, or null when the entry does not fit.
  unsigned char* Add(std::string_view key, size_t shared, size_t payloadSize) {
    const bool first = entries_ == 0;
    const std::string_view suffix = first ? key : key.substr(shared);
    if (2 + suffix.size() + payloadSize > bytes_.size() - filled_) return nullptr;
    unsigned char* const entry = bytes_.data() + filled_;
    entry[0] = first ? std::min(shared + 1, key.size()) : key.size();
    entry[1] = first ? key.size() : shared;
    std::memcpy(entry + 2, suffix.data(), suffix.size());
    filled_ += 2 + suffix.size() + payloadSize;
    ++entries_;
    return entry + 2 + suffix.size();
  }
  // The first page of an interior level has no key before it to tell itself from.
  void MarkFirstOfLevel() { bytes_[0] = 0; }

  const std::vector<unsigned char>& Bytes() const { return bytes_; }
  size_t Entries() const { return entries_; }
  bool IsFull() const { return filled_ == bytes_.size(); }

 private:
  std::vector<unsigned char> bytes_;
  size_t filled_ = 0;
  size_t entries_ = 0;
};
