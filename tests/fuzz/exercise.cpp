/*
 * Drives an index or a statistics database through its public calls as a host would, and reports
 * whether one of them gave a negative status. The calls go through CallerT, which holds the status
 * of the latest one and folds it into a flag before the next call replaces it. HostT adds the
 * index and its order of work: search and fetch read-only, then reopen to delete, add and merge,
 * and at last close and query again. A failure seldom ends the run, so later steps meet whatever
 * state the earlier ones left.
 */
#include "fuzz/exercise.h"

#include <functional>

#include "fuzz/input.h"
#include "fuzz/samples.h"
#include "storage/statsdb.h"

namespace {

constexpr const char* kBooleanQueries[] = {
    "b",     "a & e", "c | d", "d ! c", "c ^ d", "\"d (a | b)\"", "e w:3 a", "{4 e a d}",
    "a M t", "ab*",   "?",     "b - d", "l1*",   "e:1 & d & c",   "#n.2-99#"};
constexpr std::pair<const char*, const char*> kRankedQueries[] = {
    {"c d ab?", nullptr}, {"a +d -e", nullptr}, {"a b", "e"}};

constexpr unsigned long kMoreThanAnySample = 1 << 20;

// Remembers whether a call has failed.
class CallerT {
 public:
  // Note comes first: it judges the status of the previous call and resets it to kOk. The new
  // status then stays readable until the next Call, and the code below branches on it. The
  // function must take a pointer to the status as its last argument.
  template <class Function, class... Arguments>
  auto Call(Function function, Arguments&&... arguments) {
    Note();
    return std::invoke(function, arguments..., &status);
  }
  // Whether the call gave kOk.
  template <class Function, class... Arguments>
  bool Try(Function function, Arguments&&... arguments) {
    // Any status but kOk gives false, even one that Note does not hold against the run, such as
    // kEndOfWordList.
    Call(function, arguments...);
    return status == kOk;
  }
  bool AllWorked() {
    // The last call has no successor to judge its status, so that is done here.
    Note();
    return allWorked_;
  }

  long status = kOk;

 private:
  void Note() {
    EXPECT_NE(status, kOutOfMemory) << "a small file cannot need that much";
    // Reaching the end of the word list is how the loops in WalkWords stop, so it does not count
    // as a failure.
    if (status < 0 && status != kEndOfWordList) allWorked_ = false;
    status = kOk;
  }

  bool allWorked_ = true;
};

class HostT : public CallerT {
 public:
  HostT(const std::string& path, const std::string& directory, const IndexKindT& kind)
      : path_(path), directory_(directory), kind_(kind) {}
  ~HostT() { Must(ftDeleteIndexManager, manager_); }

  void Run() {
    if (Open(ftOpenIndexReadOnly)) {
      WalkWords();
      Search();
      Fetch();
      Call(ftOutputStatsFile, manager_, AsBytes((directory_ + "words").c_str()));
    }
    // A host may well go on to write to an index whose partitions do not load. But without any, a
    // header that asks for gigabytes in each record is as good as any other.
    const bool headerAlone = Open(ftOpenIndex) ? RecordCount() == 0 : status == kOpenFailed;
    Delete();
    if (!headerAlone) Add();
    Optimize(ftOptimizeIndex, 2, "newest");
    Optimize(ftPerformOptimization, /*big=*/1, "best");
    Optimize(ftOptimizeIndex, 256, "all");
    Call(ftDeleteRecordNum, manager_, 1);
    Call(ftCloseIndex, manager_);
    // Reads back what the deletions, the insertion and the merges above have written.
    if (Open(ftOpenIndexReadOnly)) Query("d e", "a");
  }

 private:
  bool Open(decltype(ftOpenIndex) open) {
    // The chain stops at the first failure, so status still belongs to the call that failed, and
    // Run can compare it with kOpenFailed.
    return Try(open, manager_, path_.c_str()) &&
           Try(ftSetBaseDistributedIndexDirectory, manager_, directory_.c_str()) &&
           Try(ftStartRetrievalSession, manager_);
  }

  unsigned long RecordCount() {
    unsigned long records = 0;
    Call(ftNumberOfRecordsInIndex, manager_, &records);
    return records;
  }

  void Walk(QueryVectorBaseT* owned) {
    const TestVectorT vector(owned);
    TestHitT hit;
    // Goes forward a record at a time, then back a hit at a time from where the first loop
    // stopped. Each loop ends on a status other than kOk or on record 0.
    for (const auto step : {ftVectorNextRecord, ftVectorPreviousHit}) {
      while (Try(step, owned, &hit.record, &hit.position, &hit.count, &hit.weight) && hit.record) {
      }
    }
  }

  void WalkWords() {
    DictionaryCursorT cursor{};
    BufferT key(sizeof cursor.key);
    unsigned long records, hits;
    while (Try(ftNextKey, manager_, &cursor, key.data(), &records, &hits)) {
      // A key starts with its length, so this reads the hits of one-letter words alone.
      if (key[0] == 1) Walk(Call(ftGetCurrentQueryVector, manager_, &cursor));
    }
    // Walks back with the same cursor, from where the forward walk stopped.
    while (Try(ftPreviousKey, manager_, &cursor, key.data(), &records, &hits)) {
    }
    BooleanT found;
    Call(ftFindKey, manager_, &cursor, AsBytes("\2cc"), &found, &records, &hits);
  }

  void Query(const char* ranked, const char* boolean) {
    // The converted strings are temporaries that last until the end of the whole statement, so
    // they outlive both ftProcessQuery and the walk over its result. A null pointer stands for the
    // query that is not asked.
    Walk(Call(ftProcessQuery, manager_, ranked ? AsBytes(ConvertedQuery(ranked).c_str()) : nullptr,
              boolean ? AsBytes(ConvertedQuery(boolean).c_str()) : nullptr));
  }

  void Search() {
    for (const char* query : kBooleanQueries) Query(nullptr, query);
    for (const auto& [ranked, boolean] : kRankedQueries) {
      Query(ranked, boolean);
      // Set after the first query, so that one runs with the setting the manager had, and the
      // later ones with normalized hits.
      Call(ftSetNormalizedHits, manager_, 1);
    }
    unsigned long record;
    Call(ftFindRecordID, manager_, AsBytes(ConvertedQuery("i2").c_str()), &record);
  }

  void Fetch() {
    constexpr unsigned char kSize = 4;
    // The hexadecimal form gets two digits for each of the four bytes and three bytes more, 11 in
    // all.
    BufferT bytes(kSize), hex(2 * kSize + 3);
    const unsigned long last = RecordCount();
    unsigned long length;
    // Some of these may not exist. With a single record, last / 2 is 0, and 4 lies beyond the end.
    for (const unsigned long record : {1ul, 4ul, last / 2, last}) {
      if (kind_.StoresIDs()) {
        Call(ftRetrieveRecordID, manager_, bytes.data(), kSize, &length, hex.data(), record);
        Call(ftRetrieveRecordID, manager_, nullptr, 0, &length, nullptr, record);
      }
      if (!kind_.StoresData()) continue;
      ZarnDataCursorT cursor{};
      Call(ftRetrieveRecordData, manager_, bytes.data(), kSize, &length, record, &cursor);
      // The status is tested as well as the cursor, since a failed call need not set the end and
      // the loop could then go on for ever.
      while (status == kOk && !cursor.end) {
        Call(ftRetrieveMoreRecordData, manager_, bytes.data(), kSize, &length, &cursor);
      }
    }
  }

  void Delete() {
    // The count has to come first, because it sizes the list that the next call fills.
    RecordListT deleted(Call(ftGetNumberOfRecordsDeleted, manager_));
    Call(ftOutputDeletedRecords, manager_, deleted.data());
    Call(ftDeleteRecordNum, manager_, 3);
  }

  void Add() {
    static const TestRecordsT records = SampleRecords(1);
    IndexerT* const session = Call(ftStartIndexingSession, manager_);
    // Each step from here on runs only while status is not negative. The first failure therefore
    // skips the rest and is still in status at the end, where it leads to the abort. A failed
    // ftEndIndexingSession leads there too.
    if (status >= 0 && kind_.Has(kParamDistributed)) {
      Call(ftSetFinalIndexDataFileNameAndPosition, session, directory_.c_str(), "added");
    }
    if (status >= 0) Call(FeedRecords, session, kind_, records);
    if (unsigned long bytes; status >= 0) {
      EXPECT_LT(Call(ftGetTempDiskSpaceUsage, session, &bytes), kMoreThanAnySample);
    }
    if (status >= 0) Call(ftEndIndexingSession, manager_, session, nullptr, 0);
    if (status < 0) Call(ftAbortIndexingSession, session);
  }

  template <class Merge>
  void Optimize(Merge merge, int argument, const char* name) {
    // Asked before each merge, as an earlier one may have left nothing to do.
    if (ftGetNumberOfUnoptimizedInsertions(manager_) == 0) return;
    Call(merge, manager_, argument);
    if (status >= 0) Call(ftEndOptimization, manager_, name, /*deleteOldFiles=*/1);
  }

  // References, so the strings and the kind must outlive the host. In ExerciseIndex they do, as
  // the host is local to the call.
  const std::string& path_;
  const std::string& directory_;
  const IndexKindT& kind_;
  IndexManagerT* const manager_ = Must(ftCreateIndexManager);
};

}  // namespace

bool ExerciseIndex(const std::string& path, const std::string& directory, const IndexKindT& kind) {
  HostT host(path, directory, kind);
  host.Run();
  return host.AllWorked();
}

bool ExerciseStatistics(const std::string& path) {
  CallerT caller;
  StatsDatabaseT database;
  caller.Call(&StatsDatabaseT::Open, database, path.c_str());
  caller.Call(&StatsDatabaseT::OpenCache, database, 4);
  // Holds the empty word, and "a" a second time after other lookups.
  std::vector<std::string> words = {"", "a", "ab0", "cc", "e", "z", "a"};
  // The numbers 0, 13, 26 and so on up to 390 give 31 long words spread over the range. An index
  // with fewer long words lacks many of them.
  for (unsigned number = 0; number < 400; number += 13) words.push_back(LongWord(number));
  for (const std::string& word : words) {
    // The length must fit in the one byte before the word. The longest here is "l390" with 220
    // letters after it, 224 in all.
    const BufferT key = ExactBytes(static_cast<char>(word.size()) + word);
    unsigned long records, hits;
    BooleanT found;
    caller.Call(&StatsDatabaseT::FindKey, database, key.data(), &records, &hits, &found);
  }
  caller.Call(&StatsDatabaseT::Close, database);
  return caller.AllWorked();
}
