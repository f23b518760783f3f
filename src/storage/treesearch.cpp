// Finding a key in a B-tree, which every term of every query does.
#include "storage/readtree.h"

namespace {

// Compares the keys of a page with the wanted one without rebuilding them. It is shown each entry
// in turn, for as long as they are less.
//
// A key that shares more with the one before than that one did with the wanted key is less for the
// same reason; one that shares fewer bytes is greater. Only the rest need a look at their bytes.
class KeyMatcherT {
 public:
  explicit KeyMatcherT(std::string_view wanted) : wanted_(wanted) {}

  // Negative, 0 or positive as the entry's key is less than, equal to or greater than the wanted.
  template <class Entries>
  int Compare(const Entries& entry) {
    if (entry.shared > matched_) [[likely]] {
      return -1;
    }
    if (entry.shared < matched_) return 1;
    const std::string_view suffix = entry.Suffix();
    const size_t common = CommonPrefixLength(suffix, wanted_.substr(matched_));
    matched_ += common;
    if (matched_ == wanted_.size()) return common < suffix.size();
    if (common == suffix.size()) return -1;
    return AsBytes(suffix.data())[common] - AsBytes(wanted_.data())[matched_];
  }

 private:
  std::string_view wanted_;
  size_t matched_ = 0;  // bytes that the last key shown has in common with the wanted one
};

}  // namespace

uint32_t ReadBTreeT::CharToLong(const unsigned char* bytes) {
  return __builtin_bswap32(LoadBigEndian<uint32_t>(bytes));
}

// The child of the last entry that is not greater than the key, or else of the first. A damaged
// page gives kNoRootPage, which is no page's child.
uint32_t ReadBTreeT::FindKeyInInteriorPage(const unsigned char* bytes, std::string_view key) const {
  PageEntriesT<BTreeInteriorPage> entries(bytes, header_.pageSize);
  if (!entries.First()) return kNoRootPage;
  KeyMatcherT matcher(key);
  const unsigned char* child = entries.Payload();
  for (int order = matcher.Compare(entries); order < 0 && !entries.AtEnd();) {
    if (!entries.Next()) return kNoRootPage;
    order = matcher.Compare(entries);
    if (order <= 0) child = entries.Payload();
  }
  return CharToLong(child);
}

int ReadBTreeT::FindKeyInLeafPage(ReadBTreeCursorT* cursor, uint32_t page,
                                  const unsigned char* key) {
  const unsigned char* const bytes = FetchPage(page);
  LeafEntriesT entries(bytes, header_.pageSize);
  if (!bytes || !entries.First()) return kTreeError;
  KeyMatcherT matcher(KeyText(key));
  uint32_t index = 0;
  int order = matcher.Compare(entries);
  for (; order < 0 && !entries.AtEnd(); order = matcher.Compare(entries), ++index) {
    if (!entries.Next()) return kTreeError;
  }
  if (order < 0) {
    const bool found = page + 1 < header_.leafPages ? GetNthKeyInPage(cursor, page + 1, 0, key)
                                                    : GetNthKeyInPage(cursor, page, kLastOnPage);
    return found ? kNextGreaterKey : kTreeError;
  }
  // What this key shares with the one before, it also shares with the wanted one.
  unsigned char* const found = cursor->SpareKey();
  found[0] = entries.length;
  std::memmove(found + 1, key + 1, entries.shared);
  std::copy_n(AsBytes(entries.Suffix().data()), entries.Suffix().size(),
              found + 1 + entries.shared);
  cursor->SwapWords();
  cursor->StandOn(page, index, LeafEntriesT(entries));  // a copy keeps `entries` in registers
  return order == 0 ? kExactKey : kNextGreaterKey;
}

int ReadBTreeT::FindKey(ReadBTreeCursorT* cursor, const unsigned char* key) {
  if (IsEmpty()) return kNextGreaterKey;
  const unsigned char* bytes = root_.get();
  for (uint32_t page = header_.rootPage, level = header_.levels; bytes; bytes = FetchPage(page)) {
    const uint32_t child = FindKeyInInteriorPage(bytes, KeyText(key));
    // Children lie before their parents, so no descent can go in circles.
    const bool leaf = --level == 0;
    if (child >= page || leaf != (child < header_.leafPages)) break;
    if (leaf) return FindKeyInLeafPage(cursor, child, key);
    page = child;
  }
  return kTreeError;
}
