/*
 * Wraps the C interface so that a test can create an index, feed it records written as short
 * strings, query it and compare plain lists. Status pointers are supplied by two templates, one of
 * which returns the status while the other expects success and returns the result. The index class
 * owns a manager and a kind; the kind supplies the creation parameters and later decides whether a
 * session stores data and identifiers. Records pass through a term parser into one indexing
 * session for each call, and results come back as vectors that are walked into hit lists.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "storage/bytes.h"
#include "support/scratch.h"
#include "zarn.h"

// The C interface, made brief for tests. Whatever returns no status expects success.

// Runs a C function that takes a status last: `EXPECT_EQ(StatusOf(ftCloseIndex, index), kOk)`.
template <class Function, class... Arguments>
long StatusOf(Function function, Arguments&&... arguments) {
  long status = kOk;
  function(arguments..., &status);
  return status;
}

// The same where it must not fail; gives the function's result.
template <class Function, class... Arguments>
auto Must(Function function, Arguments&&... arguments) {
  // The check sits in a destructor because it must run after the function has written its status,
  // while the result is already on its way to the caller. This also works for functions that
  // return void. Statuses above kOk pass.
  struct CheckT {
    long status = kOk;
    ~CheckT() { EXPECT_GE(status, kOk) << ftGetStatusMessage(&status, nullptr, 0); }
  } check;
  return function(arguments..., &check.status);
}

using RecordListT = std::vector<unsigned long>;

// ---- Hits ----

struct TestHitT {
  // The defaults let an expected hit be written with its record and position only.
  unsigned long record = 0;
  unsigned long position = 0;
  unsigned long count = 1;
  float weight = 1;

  // Hits compare by place alone.
  bool operator==(const TestHitT& other) const { return (*this <=> other) == 0; }
  std::strong_ordering operator<=>(const TestHitT& other) const {
    return std::pair(record, position) <=> std::pair(other.record, other.position);
  }
  friend std::ostream& operator<<(std::ostream& out, const TestHitT& hit) {
    return out << hit.record << ':' << hit.position;
  }
};
using HitListT = std::vector<TestHitT>;

struct DeleteVectorT {
  // Deleting is checked too, so a failure to delete a result fails the test that held it.
  void operator()(QueryVectorBaseT* vector) const { Must(ftDeleteResultVector, vector); }
};
using TestVectorT = std::unique_ptr<QueryVectorBaseT, DeleteVectorT>;

// From the hit that the vector stands on to its end.
inline HitListT HitsOf(QueryVectorBaseT* vector) {
  HitListT hits;
  TestHitT hit;
  long status;
  ftVectorCurrentHit(vector, &hit.record, &hit.position, &hit.count, &hit.weight, &status);
  // The end of a vector is either a status other than kOk or a record of 0, so an empty vector
  // gives an empty list. Only a negative status counts as an error below.
  while (status == kOk && hit.record != 0) {
    hits.push_back(hit);
    ftVectorNextHit(vector, &hit.record, &hit.position, &hit.count, &hit.weight, &status);
  }
  EXPECT_GE(status, kOk);
  return hits;
}

inline RecordListT RecordsOf(const HitListT& hits) {
  RecordListT records;
  for (const TestHitT& hit : hits) {
    // Compares with the last record alone, so the hits of one record must be adjacent, as they are
    // in a list sorted by place. Hits 1:2, 1:5, 3:1 give records 1 and 3.
    if (records.empty() || records.back() != hit.record) records.push_back(hit.record);
  }
  return records;
}

// ---- Text ----

inline WordTypeT WordOf(std::string_view text) {
  WordTypeT word{};
  word.length = text.copy(reinterpret_cast<char*>(word.text), UINT8_MAX);
  return word;
}

inline std::string ConvertedQuery(const std::string& plain) {
  // Leaves four bytes of output for each byte of the query and one for the terminator, so an empty
  // query still has a valid buffer. The result is read up to its first zero byte.
  std::vector<unsigned char> converted(4 * plain.size() + 1);
  ftConvertQuery(AsBytes(plain.c_str()), converted.data());
  return AsChars(converted.data());
}

struct TestWordT {
  std::string text;
  unsigned long records;
  unsigned long hits;

  bool operator==(const TestWordT&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const TestWordT& word) {
    return out << word.text << '(' << word.records << ',' << word.hits << ')';
  }
};
using WordListT = std::vector<TestWordT>;

// ---- Kinds of index, and records ----

// `IndexKindT{.mode = IdfMode, .codes = {kParamDistributed, kParamVariableRecordData}}`
struct IndexKindT {
  uint32_t mode = WordMode;
  std::vector<IndexCreationParamCode> codes = {};  // applied to a single-file index with weights
  uint32_t fixedDataSize = 0;                      // 0 for none of a fixed size
  uint16_t fixedIDSize = 0;

  bool Has(IndexCreationParamCode code) const {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }
  bool StoresData() const { return fixedDataSize || Has(kParamVariableRecordData); }
  bool StoresIDs() const { return fixedIDSize || Has(kParamVariableRecordID); }

  friend std::ostream& operator<<(std::ostream& out, const IndexKindT& kind) {
    return out << "mode " << kind.mode << ", codes " << testing::PrintToString(kind.codes);
  }

  // The caller must hold the returned pointer for as long as it uses the raw one, since the last
  // copy deletes the parameters.
  auto Params(const std::string& path = "") const {
    std::shared_ptr<IndexCreationParametersT> params(Must(ftCreateIndexCreationParams),
                                                     ftDeleteIndexCreationParams);
    const auto set = [&](unsigned long code, const void* value = nullptr) {
      ftSetIndexCreationParams(params.get(), code, value);
    };
    set(kParamPath, path.c_str());
    set(kParamIndexType, &mode);
    set(kParamSingleFile);
    // Weights by maximum term frequency are the default; a kind that names kParamLogWeight
    // replaces them, and record mode gets neither from here.
    if (mode != RecordMode && !Has(kParamLogWeight)) set(kParamMaxTfWeight);
    if (fixedDataSize) set(kParamFixedRecordData, &fixedDataSize);
    if (fixedIDSize) set(kParamFixedRecordID, &fixedIDSize);
    // These are set last and without a value, so a parameter that needs one cannot go into codes
    // and has a field of its own instead.
    for (const IndexCreationParamCode code : codes) set(code);
    return params;
  }
};

// In the text, blanks separate words. "<title" and "title>" are the marks of a field, and
// "#price=12" is a number. An identifier that is not empty is also indexed.
struct TestRecordT {
  // Not explicit, so that a list of records can be written as a list of strings.
  TestRecordT(const char* words) : text(words) {}
  TestRecordT(std::string words, std::string identifier = "", std::string stored = "")
      : text(std::move(words)), id(std::move(identifier)), data(std::move(stored)) {}

  std::string text;
  std::string id;
  std::string data;
};
using TestRecordsT = std::vector<TestRecordT>;

// The term must not be empty, because its first and last characters are looked at. The marks are
// tested in order, so a term that starts with '<' opens a field even if it ends in '>'.
inline void IndexTerm(IndexerT* session, const std::string& term, long* status) {
  const unsigned char* const bytes = AsBytes(term.data());
  if (term.front() == '<') return ftStartField(session, bytes + 1, term.size() - 1, status);
  if (term.back() == '>') return ftEndField(session, bytes, term.size() - 1, status);
  // In "#price=12" the equals sign is at 6, so the name is the 5 bytes after '#' and the number
  // starts at 7. Without an equals sign, as in "#tag", the term is indexed as a plain word.
  if (const size_t equals = term.find('='); term.front() == '#' && equals != std::string::npos) {
    return ftIndexNumber(session, bytes + 1, equals - 1, std::stoul(&term[equals + 1]), status);
  }
  const WordTypeT word = WordOf(term);
  ftIndexWord(session, &word, status);
}

// Hands the records to a session that has none yet, and stops at the first failure.
inline void FeedRecords(IndexerT* session, const IndexKindT& kind, const TestRecordsT& records,
                        long* status) {
  *status = kOk;
  for (const TestRecordT& record : records) {
    // The session already stands at its first record, so the step comes only before the later
    // ones.
    if (&record != &records.front()) ftIncrementRecord(session, nullptr, status);
    // A record without terms is allowed in tests, so this status is not passed on.
    if (*status == kEmptyRecord) *status = kOk;
    std::istringstream terms(record.text);
    // The status is tested before the next term is taken, so nothing more is indexed after a
    // failure.
    for (std::string term; *status >= 0 && terms >> term;) IndexTerm(session, term, status);
    if (*status < 0) return;
    // Called for every record, even one without an identifier; the two flags say separately
    // whether to store it and whether to index it.
    ftProcessRecordID(session, AsBytes(record.id.data()), record.id.size(), kind.StoresIDs(),
                      !record.id.empty(), status);
    if (*status >= 0 && kind.StoresData()) {
      ftStoreRecordData(session, AsBytes(record.data.data()), record.data.size(), status);
    }
    if (*status < 0) return;
  }
}

// ---- The index ----

// A new index in a scratch directory, open and in a retrieval session. It converts to its manager,
// so it can be passed to any C function.
class TestIndexT {
 public:
  explicit TestIndexT(const ScratchT& scratch, IndexKindT indexKind = {},
                      const std::string& name = "index")
      : kind(std::move(indexKind)), directory(scratch.Path()), path(scratch.Path(name)) {
    // The temporary parameters live until the end of this statement, which covers the whole call.
    Must(ftCreateIndexEx, manager, kind.Params(path).get());
    Open();
  }
  TestIndexT(const TestIndexT&) = delete;
  ~TestIndexT() {
    // The index is closed while its manager still exists, and the manager goes last.
    Close();
    Must(ftDeleteIndexManager, manager);
  }

  operator IndexManagerT*() const { return manager; }

  long TryOpen(bool readOnly = false) {
    long status = StatusOf(readOnly ? ftOpenIndexReadOnly : ftOpenIndex, manager, path.c_str());
    // Each step runs only if the one before it succeeded, so the returned status is that of the
    // first failure.
    if (status >= 0) ftSetBaseDistributedIndexDirectory(manager, directory.c_str(), &status);
    if (status >= 0) ftStartRetrievalSession(manager, &status);
    return status;
  }
  // Closes it first if it is open.
  void Open(bool readOnly = false) { EXPECT_EQ(TryOpen(readOnly), kOk); }
  void Close() { Must(ftCloseIndex, manager); }

  // One session. The partition files of a distributed index are named part0, part1 and so on.
  long TryAdd(const TestRecordsT& records) {
    long status;
    IndexerT* const session = ftStartIndexingSession(manager, &status);
    // The partition file gets its name before any record is fed.
    if (status >= 0 && kind.Has(kParamDistributed)) {
      ftSetFinalIndexDataFileNameAndPosition(session, directory.c_str(), NewName().c_str(),
                                             &status);
    }
    if (status >= 0) FeedRecords(session, kind, records, &status);
    if (status >= 0) ftEndIndexingSession(manager, session, nullptr, 0, &status);
    // Reached from a failure at any of the steps above, so a session that could not be finished is
    // given up here.
    if (status < 0) ftAbortIndexingSession(session, &status);
    return status;
  }
  void Add(const TestRecordsT& records) { EXPECT_EQ(TryAdd(records), kOk); }

  void Delete(const RecordListT& records) {
    Must(ftDeleteRecordNums, manager, records.data(), records.size());
  }
  RecordListT Deleted() const {
    // The parentheses make a list of that many zeros for the next call to fill. Braces would make
    // a list with the count as its only element.
    RecordListT records(Must(ftGetNumberOfRecordsDeleted, manager));
    Must(ftOutputDeletedRecords, manager, records.data());
    return records;
  }

  // Merges the newest partitions, of which there are at least two, and deletes their files.
  long TryOptimize(unsigned long newest = 256) {
    const long status = StatusOf(ftOptimizeIndex, manager, newest);
    return status < 0 ? status : TryEndOptimization();
  }
  // Separate from the merge so that a test can act between the two halves. Each try takes a fresh
  // name, so a failed one does not reuse it.
  long TryEndOptimization() { return StatusOf(ftEndOptimization, manager, NewName().c_str(), 1); }
  void Optimize(unsigned long newest = 256) { EXPECT_EQ(TryOptimize(newest), kOk); }

  unsigned long RecordCount() const {
    unsigned long records = 0;
    Must(ftNumberOfRecordsInIndex, manager, &records);
    return records;
  }

  // Queries are plain text in the short form; an empty one is absent.
  TestVectorT Query(const std::string& ranked, const std::string& boolean, long* status) const {
    // The converted texts are named variables because the call gets pointers into them.
    const std::string hexRanked = ConvertedQuery(ranked), hexBoolean = ConvertedQuery(boolean);
    return TestVectorT(
        ftProcessQuery(manager, ranked.empty() ? nullptr : AsBytes(hexRanked.c_str()),
                       boolean.empty() ? nullptr : AsBytes(hexBoolean.c_str()), status));
  }
  long QueryStatus(const std::string& boolean) const {
    long status;
    // The unnamed result is deleted at the end of this statement, but the status outlives it.
    Query("", boolean, &status);
    return status;
  }
  HitListT Ranked(const std::string& ranked, const std::string& boolean = "") const {
    long status;
    const TestVectorT result = Query(ranked, boolean, &status);
    EXPECT_GE(status, kOk) << ranked << boolean;
    return HitsOf(result.get());
  }
  HitListT Hits(const std::string& boolean) const { return Ranked("", boolean); }
  RecordListT Records(const std::string& boolean) const { return RecordsOf(Hits(boolean)); }

  WordListT Words() const {
    WordListT words;
    // The listing starts from a zeroed cursor, and each call moves it on by one key.
    DictionaryCursorT cursor{};
    unsigned char key[sizeof cursor.key];
    unsigned long records, hits;
    long status;
    while ((status = StatusOf(ftNextKey, manager, &cursor, key, &records, &hits)) == kOk) {
      // A key carries its length in the first byte and its text after it, so "fox" is 3, f, o, x.
      words.push_back({std::string(AsText(key + 1, key[0])), records, hits});
    }
    EXPECT_EQ(status, kEndOfWordList);
    return words;
  }

  // Straight from the word list, so with the hits in deleted records.
  TestVectorT WordVector(std::string_view word) const {
    DictionaryCursorT cursor{};
    // Builds the same form with a length byte, which limits a word to 255 bytes.
    cursor.key[0] = word.copy(reinterpret_cast<char*>(cursor.key + 1), UINT8_MAX);
    return TestVectorT(Must(ftGetCurrentQueryVector, manager, &cursor));
  }
  HitListT WordHits(std::string_view word) const { return HitsOf(WordVector(word).get()); }

  std::string Data(unsigned long record, unsigned long pieceSize = 1000) const {
    std::vector<unsigned char> piece(pieceSize);
    std::string data;
    ZarnDataCursorT cursor{};
    unsigned long length = 0;
    long status;
    ftRetrieveRecordData(manager, piece.data(), pieceSize, &length, record, &cursor, &status);
    while (status >= 0 && length > 0) {
      // Resetting the length means that a call which delivers nothing ends the loop instead of
      // repeating the last piece. With pieces of 1000, data of 2500 bytes can come as 1000, 1000
      // and 500, followed by one call that gives 0.
      data += AsText(piece.data(), std::exchange(length, 0));
      ftRetrieveMoreRecordData(manager, piece.data(), pieceSize, &length, &cursor, &status);
    }
    EXPECT_EQ(status, kOk);
    // The cursor must also say that it is at the end, so data cut short does not pass as complete.
    EXPECT_EQ(cursor.end, 1u);
    return data;
  }

  std::string ID(unsigned long record) const {
    unsigned char id[UINT8_MAX];
    unsigned long length = 0;
    Must(ftRetrieveRecordID, manager, id, sizeof id, &length, nullptr, record);
    return std::string(AsText(id, length));
  }

  unsigned long FindID(const std::string& id) const {
    // Two hexadecimal digits for each byte and three bytes more, so an identifier of 4 bytes gets
    // 11.
    std::vector<unsigned char> hex(2 * id.size() + 3);
    ftCharWordToHexWord(hex.data(), AsBytes(id.data()), id.size());
    unsigned long record = 0;
    EXPECT_EQ(StatusOf(ftFindRecordID, manager, hex.data(), &record), kOk);
    return record;
  }

  // A name for a partition file that this object has not used.
  std::string NewName() { return "part" + std::to_string(names_++); }

  // Has its own initializer, so it exists before the constructor's body creates the index.
  IndexManagerT* const manager = Must(ftCreateIndexManager);
  const IndexKindT kind;
  const std::string directory;
  const std::string path;

 private:
  // Shared by sessions and merges, so a merged partition never takes the name of one that was
  // added.
  unsigned names_ = 0;
};
