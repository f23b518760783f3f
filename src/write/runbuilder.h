#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "write/keysort.h"
#include "write/keyview.h"
#include "write/runwriter.h"

// The order of the keys in a run. Every builder sets it when it is made.
extern ZARN_API int (*UserCompareFunction)(const void* a, const void* b);

// Collects keys with their postings in three borrowed buffers, and writes them out as a sorted run
// whenever it is told to. Collecting allocates nothing.
//
// Where a run ends shows in a partition, through kWordOncePerRun. So the room that an entry and a
// posting are charged is fixed, however little of it they use.
class ZARN_API RunBuilderT {
 public:
  // What IndexWord answers.
  static constexpr int kNoRoom = 5;  // nothing changed: end the run, and try again
  static constexpr int kStored = 6;
  static constexpr int kNotReady = 7;    // the builder was made with arguments that cannot work
  static constexpr int kStoredLast = 8;  // end the run before the next key

  // `slots` is a power of two. Without `compare`, keys sort as everywhere else.
  RunBuilderT(unsigned short slots, int indexType, void* buffer1, unsigned long size1,
              void* buffer2, unsigned long size2, void* buffer3, unsigned long size3,
              int (*compare)(const void*, const void*));
  RunBuilderT(const RunBuilderT&) = delete;
  RunBuilderT& operator=(const RunBuilderT&) = delete;
  ~RunBuilderT();

  // Starts afresh. The largest buffer takes the postings, the next the keys, the smallest the bytes
  // on their way out. A null one is replaced by memory of the builder's own.
  void SetBuffers(void* buffer1, unsigned long size1, void* buffer2, unsigned long size2,
                  void* buffer3, unsigned long size3);
  ZARN_INLINE_API void SetOutput(MFileT* runs, FileClassT*, float*, float*) { runs_ = runs; }

  // Adds an occurrence of a key to the record being filled. `existed` says whether the run had it.
  int IndexWord(const WordTypeT* word, unsigned long length, unsigned long flags, unsigned long,
                int* existed);
  int AddKey(KeyViewT key, unsigned long flags);
  // kEmptyRecord when the record received no key; it counts all the same.
  void IncrementRecord(const WordTypeT* word, long* status);

  // Both write the run, and log it with the values of `word`, which may be null. A record goes on
  // across runs. The second also closes the files.
  bool EndIndexRun(const WordTypeT* word, long* status);
  bool EndIndexing(const WordTypeT* word, long* status);
  ZARN_INLINE_API unsigned long GetDiskSpaceUsage() const { return runs_->GetDataFileLength(); }

  // The steps of writing a run: runoutput.cpp.

  void SortIndex();
  // Lists the run's keys at the front of the slot array, which is then no longer a hash table.
  void PackHashTable();
  // These sort elements that begin with a slot, by the keys that those stand for.
  void qsort3(void* elements, unsigned long count, unsigned long width);
  void qSortHelp(unsigned char* elements, unsigned long count);
  int HashTableCompare(const void* a, const void* b) const;
  void Exchange(void* a, void* b) const;
  void WriteIndex(long* status);
  // Lays out postings of the key being written: true once its chain has ended, false when the
  // output area is full.
  bool FillOutputBuffer();
  void ResetInternalIndex();

 private:
  // The length-prefixed key follows, padded with zeros to at least eight bytes.
  struct [[gnu::packed]] EntryT {
    uint32_t occurrences;
    uint16_t postings;
    uint16_t first;
    uint16_t last;
  };
  // A posting in its key's chain, by index mode.
  struct [[gnu::packed]] LinkT {
    uint16_t record;  // from recordBase_
    uint16_t next;    // 0 ends the chain
  };
  struct [[gnu::packed]] IdfLinkT : LinkT {
    uint16_t count;
  };
  struct [[gnu::packed]] WordLinkT : LinkT {
    uint32_t position;
  };

  // What an entry is charged beyond its key's bytes.
  static constexpr size_t kEntryCharge = 17;

  EntryT& Entry(size_t slot) const { return *reinterpret_cast<EntryT*>(&wordPool_[slot]); }
  unsigned char* KeyOf(size_t slot) const { return &wordPool_[slot + sizeof(EntryT)]; }
  template <class Link>
  Link& LinkAt(size_t index) const {
    return *reinterpret_cast<Link*>(&postingPool_[index * sizeof(Link)]);
  }

  template <class Link>
  int Add(KeyViewT key, unsigned long flags);
  uint32_t* FindSlot(KeyViewT key, uint64_t head);
  template <class Link>
  uint16_t NewLink(uint16_t record, uint32_t position);
  template <class Link>
  void Extend(EntryT& entry, uint32_t position);
  void WriteRun(const WordTypeT* word, long* status);
  template <class Link, class Make>
  bool LayOutChain(Make make);

  int indexType_;
  bool ready_ = false;
  bool full_ = false;
  std::vector<uint32_t> slots_;  // each 0, or where an entry lies in the word pool
  std::span<unsigned char> wordPool_;
  std::span<unsigned char> postingPool_;
  std::span<unsigned char> outputArea_;
  std::array<std::vector<unsigned char>, 3> ownBuffers_;
  std::vector<unsigned char> ownOutputArea_;
  size_t nextEntry_ = 0;
  size_t keys_ = 0;
  size_t nextPosting_ = 0;
  size_t postingCapacity_ = 0;

  uint32_t recordBase_ = 0;
  uint16_t recordInRun_ = 0;
  uint32_t wordPosition_ = 0;  // of the record's last key

  MFileT* runs_ = nullptr;
  KeySorterT sorter_;
  size_t sortWidth_ = sizeof(uint32_t);
  RunWriterT writer_;
  size_t postingToWrite_ = 0;
};
