#pragma once

#include <cstdint>
#include <memory>

#include "storage/btreepage.h"
#include "storage/dictionary.h"
#include "storage/fileclas.h"

// A place in a B-tree, with copies of the key and the data there. It stands nowhere, on an empty
// key, until FindKey or GetNthKey has succeeded. An operation that fails leaves it where it was.
class ZARN_API ReadBTreeCursorT {
 public:
  ReadBTreeCursorT();

  // Both are length-prefixed. Ask again once the cursor has moved.
  const unsigned char* Key() const { return keys_[current_].Bytes(); }
  const unsigned char* Data() const { return data_.Bytes(); }

  // Makes the spare key the current one.
  void SwapWords();

 private:
  friend class ReadBTreeT;

  unsigned char* SpareKey() { return keys_[!current_].Bytes(); }
  void StandOn(uint32_t page, uint32_t index, const PageEntriesT<BTreeLeafPage>& entry);

  uint32_t page_ = 0;
  uint32_t index_ = 0;       // of the key on its page
  uint32_t nextOffset_ = 0;  // of the entry after it; 0 while the cursor stands nowhere
  bool current_ = false;
  KeyT keys_[2];  // a key that may yet prove damaged is built in the spare one
  KeyT data_;
};

// Reads a stored B-tree through its file's page cache. Whatever the file holds, every operation
// ends, and steps deliver strictly ordered keys: damage is kTreeError.
class ZARN_API ReadBTreeT : public DictionaryFunctionsT {
 public:
  // `cacheShare` is the number of pages that the reader adds to its file's cache.
  explicit ReadBTreeT(unsigned long cacheShare);
  ~ReadBTreeT() override;

  // Reads the header at the file's position and leaves the file behind it. The file is borrowed,
  // and must outlive the reader.
  bool ReadHeader(FileClassT* file);
  // Whether the header agrees with itself, and the tree ends at or before this file offset.
  bool FitsBefore(uint64_t fileEnd) const;
  bool IsEmpty() const { return header_.rootPage == kNoRootPage; }
  uint32_t KeyCount() const { return header_.keys; }
  uint32_t PageDataStart() const { return Clamp32(PageOffset(0)); }

  // One of these comes before any search. Both load the root; the second also caches the upper
  // levels.
  bool LoadTree();
  bool FastLoadTreeInfo();

  // kExactKey, or kNextGreaterKey. With no greater key that leaves the cursor on the last one, and
  // in an empty tree untouched.
  int FindKey(ReadBTreeCursorT* cursor, const unsigned char* key);
  // kTreeOk; at either end kEndOfTree or kStartOfTree, and the cursor stays.
  int NextKey(ReadBTreeCursorT* cursor);
  int PreviousKey(ReadBTreeCursorT* cursor);
  // Counts from 1.
  bool GetNthKey(ReadBTreeCursorT* cursor, unsigned long n);

  // For hosts; the library does not call these.

  // Keys as plain bytes. The two steps leave the first byte of `out` alone and put the key behind.
  int FindKey(void* cursor, const unsigned char* bytes, unsigned long length);
  int CurrentKey(void* cursor, unsigned char* out, unsigned long& length);
  int NextKey(void* cursor, unsigned char* out, unsigned long& length);
  int PreviousKey(void* cursor, unsigned char* out, unsigned long& length);
  // Change the cache share. False without a file.
  bool AddBuffers(unsigned long n);
  bool ReduceBuffers(unsigned long n);
  bool SetNumBuffers(unsigned long n);
  int PStrCmp(const void* a, const void* b) const;

 private:
  using LeafEntriesT = PageEntriesT<BTreeLeafPage>;

  static constexpr uint32_t kLastOnPage = UINT32_MAX;

  static uint32_t CharToLong(const unsigned char* bytes);
  static bool ReadKey(LeafEntriesT& entries, unsigned char* key);

  uint64_t PageOffset(uint64_t page) const {
    return uint64_t{headerPosition_} + header_.pageDataStart + page * header_.pageSize;
  }
  const unsigned char* FetchPage(uint32_t page);
  uint32_t FindKeyInInteriorPage(const unsigned char* bytes, std::string_view key) const;
  int FindKeyInLeafPage(ReadBTreeCursorT* cursor, uint32_t page, const unsigned char* key);
  bool GetNthKeyInPage(ReadBTreeCursorT* cursor, uint32_t page, uint32_t index,
                       const unsigned char* above = nullptr, const unsigned char* below = nullptr);

  FileClassT* file_ = nullptr;
  uint32_t headerPosition_ = 0;
  BTreeFileHeader header_;
  std::unique_ptr<unsigned char[]> root_;
  unsigned long cacheShare_;
  unsigned long readAheadBudget_;
};
