// Looking words up in statistics files, with a cache in front of them. Only hosts do.
#include <span>

#include "storage/statsdb.h"

namespace {

constexpr size_t kMaxOpenFiles = 16;
constexpr unsigned long kPagesPerFile = 10;
constexpr unsigned long kFileBufferSize = 8192;
constexpr uint64_t kProbeLimit = 100;

// Runs over the length byte and the text. `home` picks the slot where probing starts, while the
// other two identify the word there. For "a", the bytes 1 and 97 give hash1 = 113, hash2 = 96 and
// home = 99, which is slot 9 of 10.
struct WordHashT {
  explicit WordHashT(const unsigned char* word) {
    for (unsigned i = 0; i <= word[0]; ++i) {
      const unsigned turn = i % 8;
      // Mixes the top bits that the shift pushes out back in. A turn of 0 is set apart because
      // shifting 32 bits by 32 is undefined.
      hash1 = (hash1 << 4) + (word[i] ^ (turn ? hash1 >> (32 - turn) : 0));
      hash2 = (hash2 << 2) + word[i] - 1;
      home = (home >> 1) ^ ((home << turn) + word[i]);
    }
  }

  uint32_t hash1 = 0;
  uint32_t hash2 = 0;
  uint32_t home = 0;
};

bool IsFree(const StatsCacheEntry& entry) { return entry == StatsCacheEntry{}; }

// The slot that holds the word, or else the free one where it belongs.
StatsCacheEntry& Probe(std::span<StatsCacheEntry> cache, const WordHashT& hash) {
  size_t slot = hash.home % cache.size();
  for (uint64_t probe = 0; probe < kProbeLimit; ++probe) {
    StatsCacheEntry& entry = cache[slot];
    if (IsFree(entry) || (entry.hash1 == hash.hash1 && entry.hash2 == hash.hash2)) return entry;
    // The steps grow as squares, so the slots tried lie 0, 0, 1, 5 and 14 past home, and so on,
    // wrapping at the end.
    slot = (slot + probe * probe) % cache.size();
  }
  // After kProbeLimit misses the whole cache is cleared, even when the caller only wanted to look
  // a word up. The home slot is then free.
  std::fill(cache.begin(), cache.end(), StatsCacheEntry{});
  return cache[hash.home % cache.size()];
}

}  // namespace

// The tree borrows the file, which is declared before it and so destroyed after it, when the tree
// has returned its pages.
StatsDatabaseT::InputT::InputT(const char* name) : file(name), tree(kPagesPerFile) {}

void StatsDatabaseT::Open(const char* name, long* status) {
  Guarded(status, [&] {
    if (std::strlen(name) > kMaxNameLength) return;
    if (inputs_.size() == kMaxOpenFiles) return Fail(status, kOpenFailed);
    auto input = std::make_unique<InputT>(name);
    FileClassT& file = input->file;
    if (!file.Open(kUpdateFile)) return Fail(status, kOpenFailed);
    if (!file.SetBuff(nullptr, kFileBufferSize)) return Fail(status, kOutOfMemory);
    unsigned long magic = 0;
    if (!file.ReadLong(&magic)) return Fail(status, kReadFailed);
    if (magic != kStatsDatabaseMagic) return Fail(status, kNotAnIndex);
    ReadBTreeT& tree = input->tree;
    // ReadHeader starts where the magic word ended. The length check comes before the load, so
    // that a truncated file is refused first.
    if (!tree.ReadHeader(&file) || !tree.FitsBefore(file.GetLength()) || !tree.LoadTree()) {
      return Fail(status, kReadFailed);
    }
    // Only a fully opened file joins the list; on the earlier returns `input` is simply destroyed.
    // Each one sits behind a pointer, so the tree's link to its file survives the vector's growth.
    inputs_.push_back(std::move(input));
  });
}

void StatsDatabaseT::Close(long*) { inputs_.clear(); }

unsigned long StatsDatabaseT::NumKeysInFirstStatsDB() const {
  return inputs_.empty() ? 0 : inputs_.front()->tree.KeyCount();
}

void StatsDatabaseT::FindKey(const unsigned char* word, unsigned long* records, unsigned long* hits,
                             BooleanT* found, long* status) {
  // A cached word is answered without touching the files, so its counts are the sums from when it
  // was inserted.
  FindKeyInCache(word, records, hits, found, status);
  if (*found) return;
  FindKeyInTree(word, records, hits, found, status);
  // Words that are not found are not cached, and are searched for again each time.
  if (*found && *status >= 0) InsertInCache(word, *records, *hits, status);
}

void StatsDatabaseT::FindKeyInTree(const unsigned char* word, unsigned long* records,
                                   unsigned long* hits, BooleanT* found, long* status) {
  *records = *hits = *found = 0;
  Shielded(status, [&] {
    for (const std::unique_ptr<InputT>& input : inputs_) {
      unsigned long fileRecords = 0;
      unsigned long fileHits = 0;
      if (input->tree.FindKey(&input->cursor, word) != kExactKey) continue;
      // A value that does not decode is skipped like a missing word, and the other files still
      // count.
      if (!DecodeWordInfo(&input->cursor, &fileRecords, &fileHits)) continue;
      *records = Clamp32(uint64_t{*records} + fileRecords);
      *hits = Clamp32(uint64_t{*hits} + fileHits);
      *found = true;
    }
  });
}

void StatsDatabaseT::OpenCache(unsigned long slots, long* status) {
  if (!Fits32(slots)) return Fail(status, kOutOfMemory);
  // The new vector is complete before it replaces the old one, so a failed allocation leaves the
  // old cache in use.
  Shielded(status, [&] { cache_ = std::vector<StatsCacheEntry>(slots); });
}

void StatsDatabaseT::ResizeCache(unsigned long slots, long* status) { OpenCache(slots, status); }
void StatsDatabaseT::CloseCache(long* status) { OpenCache(0, status); }
unsigned long StatsDatabaseT::GetCacheSize() const { return cache_.size(); }

void StatsDatabaseT::FindKeyInCache(const unsigned char* word, unsigned long* records,
                                    unsigned long* hits, BooleanT* found, long* status) {
  *status = kOk;
  // Copied, because without a cache there is no slot to refer to. A free slot's zeros serve as the
  // counts of a miss.
  const StatsCacheEntry entry = cache_.empty() ? StatsCacheEntry{} : Probe(cache_, WordHashT(word));
  *records = entry.records;
  *hits = entry.hits;
  *found = !IsFree(entry);
}

void StatsDatabaseT::InsertInCache(const unsigned char* word, unsigned long records,
                                   unsigned long hits, long* status) {
  *status = kOk;
  if (cache_.empty()) return;
  const WordHashT hash(word);
  StatsCacheEntry& entry = Probe(cache_, hash);
  // A word that is already there keeps its counts.
  if (IsFree(entry)) entry = {hash.hash1, hash.hash2, Clamp32(records), Clamp32(hits)};
}
