/*
 * Drives the library through its C functions as a host would, and turns what can be read from an
 * index into text for comparison. Steps go through Call, which does nothing once `status` is
 * negative, so a sequence can be written without checks and the first failure stays. Clean-up goes
 * through Tidy, which runs in any case. Changes are made in sessions that RunSession ends or
 * aborts, and the reading methods add to `answer`, which Survey gathers and hands over.
 */
#include "faults/host.h"

#include <bit>

// The manager is made by Call, which uses `system` and `status`, so both must be declared before
// it in the class.
HostT::HostT(const ScratchT& scratch, const IndexKindT& indexKind)
    : kind(indexKind),
      directory(scratch.Path()),
      path(scratch.Path("index")),
      system(directory),
      manager(Call(ftCreateIndexManager)) {}

HostT::~HostT() {
  // Tidy is needed because Call would skip the deletion after a failure, and the manager would
  // then show up as a leak.
  Tidy(ftDeleteIndexManager, manager);
  EXPECT_EQ(system.liveBlocks, 0) << "memory has leaked";
}

bool HostT::Forgive(long code) {
  if (status != code) return false;
  status = kOk;
  return true;
}

void HostT::Create() {
  Call(ftCreateIndexEx, manager, kind.Params(path).get());
  Open();
}

void HostT::Open(bool readOnly) {
  Call(readOnly ? ftOpenIndexReadOnly : ftOpenIndex, manager, path.c_str());
  Call(ftSetBaseDistributedIndexDirectory, manager, directory.c_str());
  Call(ftStartRetrievalSession, manager);
}

// Tries first with whatever index the manager still holds. Only kIndexNotLoaded leads to Open; any
// other failure stays in `status`.
void HostT::Resume() {
  status = kOk;
  answer.clear();
  Call(ftSetBaseDistributedIndexDirectory, manager, directory.c_str());
  Call(ftStartRetrievalSession, manager);
  if (Forgive(kIndexNotLoaded)) Open();
}

// ---- Changing ----

void HostT::Feed(IndexerT* session, const TestRecordT& record) {
  std::istringstream terms(record.text);
  for (std::string term; terms >> term;) Call(IndexTerm, session, term);
  Call(ftProcessRecordID, session, AsBytes(record.id.data()), record.id.size(), kind.StoresIDs(),
       1);
  if (!kind.StoresData()) return;
  Call(ftStoreRecordData, session, AsBytes(record.data.data()), record.data.size());
}

template <class End>
void HostT::RunSession(IndexerT* session, const TestRecordsT& records, const char* name, End end) {
  // The session is null if starting it failed, and then there is nothing to end.
  if (!session) return;
  if (kind.Has(kParamDistributed)) {
    Call(ftSetFinalIndexDataFileNameAndPosition, session, directory.c_str(), name);
  }
  WordTypeT scratch{};
  for (const TestRecordT& record : records) {
    // A session begins at its first record, so three records take two steps.
    if (&record != &records.front()) Call(ftIncrementRecord, session, &scratch);
    Feed(session, record);
  }
  if (Failed()) {
    // Ending a session after a failure must itself fail. If it succeeds, the assertion leaves the
    // function before the abort below.
    ASSERT_LT(Tidy(end, session), kOk) << "a session that had failed could be ended";
  }
  // Skipped if feeding had failed, so the abort below serves both that case and a failed end.
  Call(end, session);
  if (Failed()) Tidy(ftAbortIndexingSession, session);
}

void HostT::Add(const TestRecordsT& records, const char* name) {
  RunSession(Call(ftStartIndexingSession, manager), records, name,
             [this](IndexerT* session, long* outcome) {
               ftEndIndexingSession(manager, session, nullptr, 0, outcome);
             });
}

// Needs no manager: the partition is written from the kind's parameters alone.
void HostT::WritePartition(const TestRecordsT& records, const char* name) {
  RunSession(Call(ftStartDistributedIndexingSession, kind.Params().get()), records, name,
             [](IndexerT* session, long* outcome) {
               ftEndDistributedIndexingSession(session, nullptr, 0, outcome);
             });
}

void HostT::Delete(const RecordListT& records) {
  Call(ftDeleteRecordNums, manager, records.data(), records.size());
}

void HostT::Optimize(unsigned long newest, const char* name) {
  Call(ftOptimizeIndex, manager, newest);
  Call(ftEndOptimization, manager, name, 1);
}

// ---- Reading ----

template <class... Numbers>
void HostT::Note(Numbers... numbers) {
  ((answer += std::to_string(numbers) += ' '), ...);
}

void HostT::Walk(QueryVectorBaseT* vector, decltype(ftVectorNextHit) step) {
  TestHitT hit;
  // The vector already stands on its first hit, so that is read before any step. Record 0 means
  // there are no more.
  Call(ftVectorCurrentHit, vector, &hit.record, &hit.position, &hit.count, &hit.weight);
  while (status == kOk && hit.record != 0) {
    // The weight is noted by its bits, so that even the smallest difference shows.
    Note(hit.record, hit.position, hit.count, std::bit_cast<uint32_t>(hit.weight));
    Call(step, vector, &hit.record, &hit.position, &hit.count, &hit.weight);
  }
}

void HostT::Query(const std::string& ranked, const std::string& boolean) {
  // Held in variables because the call gets pointers into them. An empty query is passed as null.
  const std::string hexRanked = ConvertedQuery(ranked), hexBoolean = ConvertedQuery(boolean);
  // The vector is a temporary that lasts until Walk returns, and is then freed through Tidy.
  Walk(Vector(ftProcessQuery, manager, ranked.empty() ? nullptr : AsBytes(hexRanked.c_str()),
              boolean.empty() ? nullptr : AsBytes(hexBoolean.c_str()))
           .get());
}

void HostT::ListWords(decltype(ftNextKey) step, DictionaryCursorT cursor, bool withHits) {
  // Without this, the Forgive at the end could clear a failure from before the list.
  if (Failed()) return;
  unsigned char key[sizeof cursor.key];
  unsigned long records, hits;
  // The end of the list arrives as a negative status and stops the loop like an error. Afterwards
  // only that code is forgiven.
  while (Call(step, manager, &cursor, key, &records, &hits), !Failed()) {
    // The first byte of a key is its length.
    answer += AsText(key + 1, key[0]);
    Note(records, hits);
    if (withHits) Walk(Vector(ftGetCurrentQueryVector, manager, &cursor).get());
  }
  Forgive(kEndOfWordList);
}

void HostT::FetchRecords() {
  unsigned long records = 0;
  Call(ftNumberOfRecordsInIndex, manager, &records);
  // Records are numbered from 1.
  for (unsigned long record = 1; record <= records; ++record) {
    unsigned char bytes[UINT8_MAX];
    unsigned long length = 0;
    Note(record, Call(ftIsRecordDeleted, manager, record));
    if (kind.StoresIDs()) {
      Call(ftRetrieveRecordID, manager, bytes, sizeof bytes, &length, nullptr, record);
      // After a failure the buffer and length are not relied on, so nothing is added.
      answer += AsText(bytes, Failed() ? 0 : length);
    }
    if (!kind.StoresData()) continue;
    ZarnDataCursorT cursor{};
    Call(ftRetrieveRecordData, manager, bytes, sizeof bytes, &length, record, &cursor);
    // Each piece is added before the cursor is asked for the end, so the last piece is kept too.
    while (!Failed() && (answer += AsText(bytes, length), !cursor.end)) {
      Call(ftRetrieveMoreRecordData, manager, bytes, sizeof bytes, &length, &cursor);
    }
  }
}

void HostT::FindID(const std::string& id) {
  // Two hex digits for each byte and three bytes more: 13 for an ID of 5.
  std::vector<unsigned char> hex(2 * id.size() + 3);
  ftCharWordToHexWord(hex.data(), AsBytes(id.data()), id.size());
  unsigned long record = 0;
  Call(ftFindRecordID, manager, hex.data(), &record);
  Note(record);
}

std::string HostT::Survey() {
  answer.clear();
  // The first function takes no status, so it is called directly and runs even after a failure.
  Note(ftGetNumberOfUnoptimizedInsertions(manager), Call(ftGetNumberOfRecordsDeleted, manager));
  ListWords(ftNextKey, {}, true);
  FetchRecords();
  // The weights show only in a ranking. An empty index has nothing to rank.
  if (!Failed()) {
    Query("all w1", "");
    // Takes the refusal of an empty index as an empty answer, so that it still counts as readable.
    Forgive(kNoRetrievalSession);
  }
  EXPECT_GE(status, kOk) << "the index cannot be read";
  // Hands the text over and leaves `answer` empty for the next reading.
  return std::exchange(answer, "");
}
