#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/readtree.h"
#include "storage/writetre.h"

constexpr uint32_t kStatsDatabaseMagic = 0xDE39C7AF;

// One slot of the lookup cache. Two hashes stand for the word; a free slot is all zeros.
struct StatsCacheEntry {
  uint32_t hash1 = 0;
  uint32_t hash2 = 0;
  uint32_t records = 0;
  uint32_t hits = 0;

  bool operator==(const StatsCacheEntry&) const = default;
};

// Files that tell for each word in how many records it occurs, and how often: a magic word, then a
// B-tree. Words are length-prefixed and have no type byte. The library only writes such files; the
// reading side is for hosts.
class ZARN_API StatsDatabaseT {
 public:
  StatsDatabaseT();
  virtual ~StatsDatabaseT();

  // Writing, in this order. None clears the status. The file is complete only after the last.

  void Create(const char* name, long* status);
  void StartAdditions(long* status);
  // Words ascend. Each is stored with at least one record, and at least as many hits as records.
  // The empty word cannot be a key, and is left out.
  void AddKey(const unsigned char* word, unsigned long records, unsigned long hits, long* status);
  void EndAdditions(long* status);

  // The buffer holds 100 bytes.
  bool EncodeWordInfo(unsigned char* buffer, unsigned long* length, unsigned long records,
                      unsigned long hits) const;
  bool DecodeWordInfo(const ReadBTreeCursorT* cursor, unsigned long* records,
                      unsigned long* hits) const;

  // Keeps a name of at most 2048 characters for the host.
  void SetOutputFileName(const char* name);

  // Reading.

  // Adds a file to those that are searched; a seventeenth is kOpenFailed. A name of more than 2048
  // characters is ignored.
  void Open(const char* name, long* status);
  // Closes them all, and leaves the cache alone.
  void Close(long* status);
  unsigned long NumKeysInFirstStatsDB() const;

  // The word's counts, summed over the open files. An unreadable file does not hold the word.
  void FindKey(const unsigned char* word, unsigned long* records, unsigned long* hits,
               BooleanT* found, long* status);
  void FindKeyInTree(const unsigned char* word, unsigned long* records, unsigned long* hits,
                     BooleanT* found, long* status);

  // The cache of what FindKey has found. It evicts nothing: when crowded, it empties itself.

  // Each replaces any cache by an empty one. One of no slots is none.
  void OpenCache(unsigned long slots, long* status);
  void ResizeCache(unsigned long slots, long* status);
  void CloseCache(long* status);
  unsigned long GetCacheSize() const;
  void FindKeyInCache(const unsigned char* word, unsigned long* records, unsigned long* hits,
                      BooleanT* found, long* status);
  void InsertInCache(const unsigned char* word, unsigned long records, unsigned long hits,
                     long* status);

 private:
  static constexpr size_t kMaxNameLength = 2048;

  struct InputT {
    explicit InputT(const char* name);

    FileClassT file;
    ReadBTreeT tree;
    ReadBTreeCursorT cursor;
  };

  std::vector<std::unique_ptr<InputT>> inputs_;
  std::vector<StatsCacheEntry> cache_;
  std::unique_ptr<FileClassT> output_;
  WriteBTreeT writer_;
  std::string outputFileName_;
};
