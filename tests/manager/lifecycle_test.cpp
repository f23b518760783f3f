// Managers, creation parameters, settings and indexing sessions.
#include <unistd.h>

#include <filesystem>

#include "manager/stored.h"
#include "support/testindex.h"

// C linkage makes the name match the function compiled as C.
extern "C" int IndexAndSearchFromC(const char* path);

namespace {

using enum StoredT::FieldT;

class Lifecycle : public testing::Test {
 protected:
  // Returns a session that has its records but is still open; the caller must end or abort it.
  IndexerT* SessionWith(const TestRecordsT& records) {
    IndexerT* const session = Must(ftStartIndexingSession, index);
    Must(FeedRecords, session, index.kind, records);
    return session;
  }

  // The index and the path below are both built from this directory, so it has to come first.
  ScratchT scratch;
  TestIndexT index{scratch};
  const std::string other = scratch.Path("other");
};

TEST_F(Lifecycle, WorksFromC) {
  EXPECT_EQ(IndexAndSearchFromC(other.c_str()), 0) << "is the line of host.c that failed";
}

// Pairs of codes are tried in both orders because a later code can undo an earlier one: 2 then 1
// gives 0x1, but 1 then 2 gives 0x2. Unknown codes are ignored, and (1ul << 32) + 1 must not be
// cut down to code 1.
TEST_F(Lifecycle, CreationCodesSetTheFlags) {
  const struct {
    std::vector<unsigned long> codes;
    uint32_t flags;
  } cases[] = {{{2, 1}, 0x1},
               {{1, 2}, 0x2},
               {{4, 3}, 0x14},
               {{3, 4}, 0x8},
               {{3, 5, 6}, 0x24},
               {{6, 5}, 0x10},
               {{7, 8}, 0x40},
               {{8, 7}, 0x80},
               {{10, 9}, 0x300},
               {{9, 10}, 0x200},
               {{14, 13}, 0x400},
               {{13, 14}, 0x800},
               {{0, 15, (1ul << 32) + 1}, 0}};
  const auto params = index.kind.Params();
  const uint32_t mode = WordMode, dataSize = 5;
  const uint16_t idSize = 6;
  for (const auto& [codes, flags] : cases) {
    // The same parameters serve all cases, so the reset keeps the codes of one case out of the
    // next.
    ftResetIndexCreationParams(params.get());
    ftSetIndexCreationParams(params.get(), kParamIndexType, &mode);
    ftSetIndexCreationParams(params.get(), kParamPath, other.c_str());
    for (const unsigned long code : codes) {
      // Values are passed as untyped pointers, so the type has to suit the code: the identifier
      // size is 16 bits wide, the data size 32.
      const void* const value = code == kParamFixedRecordID ? &idSize : (const void*)&dataSize;
      ftSetIndexCreationParams(params.get(), code, value);
    }
    Must(ftCreateIndexEx, index, params.get());
    const StoredT file(other);
    EXPECT_EQ(file[kFlags], flags) << testing::PrintToString(codes);
    // A size is stored only together with its flag; otherwise the field is 0, even if a code
    // supplied one.
    EXPECT_EQ(file[kDataSize], flags & kFixedRecordDataFlag ? dataSize : 0);
    EXPECT_EQ(file[kIDSize], flags & kFixedRecordIDFlag ? idSize : 0);
  }
  for (const unsigned long type : {RecordMode, WordMode, IdfMode}) {
    Must(ftCreateIndex, index, other.c_str(), type);
    EXPECT_EQ(StoredT(other)[kFlags], type == RecordMode ? 0x1u : 0x801u);
  }
}

TEST_F(Lifecycle, BadTypesAndPathsCreateNothing) {
  // The last type would become the valid type 1 if it were cut to 32 bits.
  for (const unsigned long type : {0ul, 4ul, (1ul << 32) + 1}) {
    EXPECT_EQ(StatusOf(ftCreateIndex, index, other.c_str(), type), kBadParameter);
  }
  // Cut short, each of the long ones would name a directory that exists, or a file in it.
  for (const std::string& path : {other + "/index", scratch.Path(std::string(3000, '/') + "other"),
                                  scratch.Path(std::string(5000, '/') + "other")}) {
    EXPECT_EQ(StatusOf(ftCreateIndex, index, path.c_str(), WordMode), kOpenFailed);
  }
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(Lifecycle, WithoutAnIndexEveryCallIsRefused) {
  index.Add({"a"});
  // The failed open must not leave the earlier index in place, as the calls below show. Those that
  // change or load something report an error, while ending a search session succeeds and listing
  // words gives nothing.
  EXPECT_EQ(StatusOf(ftOpenIndex, index, other.c_str()), kFileNotFound);
  EXPECT_EQ(StatusOf(ftStartIndexingSession, index), kIndexNotLoaded);
  EXPECT_EQ(StatusOf(ftStartRetrievalSession, index), kIndexNotLoaded);
  EXPECT_EQ(StatusOf(ftReloadIndex, index), kIndexNotLoaded);
  EXPECT_EQ(StatusOf(ftOptimizeIndex, index, 2), kIndexNotLoaded);
  EXPECT_EQ(StatusOf(ftAppendDistributedDataToIndex, index, AsBytes("x")), kIndexNotLoaded);
  EXPECT_EQ(StatusOf(ftEndOptimization, index, nullptr, 0), kGeneralFailure);
  EXPECT_EQ(StatusOf(ftDeleteRecordNum, index, 1), kNoRetrievalSession);
  EXPECT_EQ(StatusOf(ftEndRetrievalSession, index), kOk);
  EXPECT_EQ(index.QueryStatus("a"), kNoRetrievalSession);
  EXPECT_EQ(index.Words(), WordListT{});
  EXPECT_EQ(ftGetNumberOfUnoptimizedInsertions(index), 0u);

  index.Open();
  IndexerT* const session = SessionWith({"b"});
  index.Close();
  // The session outlives the index it was started for. It cannot be ended any more, but it can
  // still be aborted.
  EXPECT_EQ(StatusOf(ftEndIndexingSession, index, session, nullptr, 0), kIndexNotLoaded);
  Must(ftAbortIndexingSession, session);
}

TEST_F(Lifecycle, DeletionsNeedARetrievalSession) {
  index.Add({"a", "a"});
  index.Delete({1});
  Must(ftEndRetrievalSession, index);
  EXPECT_EQ(index.RecordCount(), 0u);
  unsigned long record = 1;
  for (const long status :
       {StatusOf(ftIsRecordDeleted, index, 1), StatusOf(ftDeleteRecordNum, index, 2),
        StatusOf(ftDeleteRecordNums, index, &record, 1), StatusOf(ftUnDeleteRecordNum, index, 1),
        StatusOf(ftUnDeleteRecordNums, index, &record, 1),
        StatusOf(ftOutputDeletedRecords, index, &record),
        StatusOf(ftGetNumberOfRecordsDeleted, index)}) {
    EXPECT_EQ(status, kNoRetrievalSession);
  }
  Must(ftStartRetrievalSession, index);
  // A second start must not load the partition again, or the count would be 4. Record 1 is still
  // deleted and record 2 is not, so the refused calls above had no effect.
  Must(ftStartRetrievalSession, index);
  EXPECT_EQ(index.RecordCount(), 2u);
  EXPECT_TRUE(Must(ftIsRecordDeleted, index, 1));
  EXPECT_FALSE(Must(ftIsRecordDeleted, index, 2));
}

TEST_F(Lifecycle, ReadOnlyIndexIsNeverWrittenAndReloadsAsSuch) {
  index.Add({"a"});
  index.Add({"a"});
  index.Open(true);
  IndexManagerT* const writer = Must(ftCreateIndexManager);
  Must(ftOpenIndex, writer, index.path.c_str());
  // Another manager merges the file while this one has it open. The reader goes on counting one
  // unoptimised insertion until it reloads.
  Must(ftOptimizeIndex, writer, 2);
  Must(ftEndOptimization, writer, nullptr, 0);
  Must(ftDeleteIndexManager, writer);

  const std::string before = ReadWholeFile(index.path);
  EXPECT_EQ(ftGetNumberOfUnoptimizedInsertions(index), 1u);
  Must(ftReloadIndex, index);
  EXPECT_EQ(ftGetNumberOfUnoptimizedInsertions(index), 0u);
  Must(ftStartRetrievalSession, index);
  EXPECT_EQ(index.TryAdd({"b"}), kReadOnly);
  EXPECT_EQ(StatusOf(ftPerformOptimization, index, 1), kReadOnly);
  // On a read-only index a deletion affects the searches in memory and is dropped at the close.
  index.Delete({1});
  EXPECT_EQ(index.Records("a"), RecordListT{2});
  index.Close();
  EXPECT_EQ(ReadWholeFile(index.path), before);
}

TEST_F(Lifecycle, UnwritableFileOpensForReading) {
  using std::filesystem::perms;
  // The other user needs search permission on the directory to reach the file at all.
  std::filesystem::permissions(scratch.Path(), perms::group_exec | perms::others_exec,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(index.path,
                               perms::owner_read | perms::group_read | perms::others_read);
  // Root may write to anything, so it opens the file as someone else.
  constexpr uid_t kNobody = 65534;
  const uid_t user = geteuid();
  ASSERT_EQ(seteuid(user == 0 ? kNobody : user), 0);
  index.Open();
  // Restored before anything else, so that later steps run with the user's own rights again.
  ASSERT_EQ(seteuid(user), 0);
  EXPECT_EQ(index.TryAdd({"a"}), kReadOnly);
}

TEST_F(Lifecycle, ManagerThatOnlySearchedReloadsWithoutWriting) {
  index.Add({"a", "a"});
  index.Delete({1});
  index.Open();
  IndexManagerT* const searcher = Must(ftCreateIndexManager);
  Must(ftOpenIndex, searcher, index.path.c_str());
  // The searcher now holds an outdated view. If reloading or closing wrote that back, the new
  // partition would be lost.
  index.Add({"a"});
  const std::string before = ReadWholeFile(index.path);
  Must(ftReloadIndex, searcher);
  EXPECT_EQ(ftGetNumberOfUnoptimizedInsertions(searcher), 1u);
  Must(ftCloseIndex, searcher);
  Must(ftDeleteIndexManager, searcher);
  EXPECT_EQ(ReadWholeFile(index.path), before);
}

TEST_F(Lifecycle, DeletingAManagerWritesNothing) {
  index.Add({"a", "b"});
  index.Add({"c"});
  const std::string before = ReadWholeFile(index.path);
  IndexManagerT* const manager = Must(ftCreateIndexManager);
  Must(ftOpenIndex, manager, index.path.c_str());
  Must(ftStartRetrievalSession, manager);
  // Both the deletion and the unfinished optimisation are discarded, because the manager is
  // deleted without being closed.
  Must(ftDeleteRecordNum, manager, 1);
  Must(ftOptimizeIndex, manager, 2);
  Must(ftDeleteIndexManager, manager);
  EXPECT_EQ(ReadWholeFile(index.path), before);

  Must(ftDeleteIndexManager, nullptr);
  IndexerT* const session = SessionWith({"d"});
  // Handles of the two kinds must be told apart at run time: a session passed off as a manager is
  // refused and stays usable enough to be aborted.
  EXPECT_EQ(StatusOf(ftDeleteIndexManager, reinterpret_cast<IndexManagerT*>(session)), kNotAnIndex);
  Must(ftAbortIndexingSession, session);
}

TEST_F(Lifecycle, ForcedCloseLeavesHandlesThatCanBeFreed) {
  index.Add({"a"});
  IndexerT* const session = SessionWith({"b"});
  Must(ftForceCloseOfTemporaryFiles);
  Must(ftForceCloseOfAllFiles);
  // The session's files were closed under it, so the end has to fail. Errors are negative, and
  // which one it is does not matter here.
  EXPECT_LT(StatusOf(ftEndIndexingSession, index, session, nullptr, 0), kOk);
  Must(ftAbortIndexingSession, session);
  index.Open();
  EXPECT_EQ(index.Records("a | b"), RecordListT{1});
}

TEST_F(Lifecycle, ForcedCloseSparesTheFilesThatWereForgotten) {
  IndexerT* const session = SessionWith({"a"});
  // Once the tables are emptied, the forced closes no longer know the session's files, so the
  // session can still end normally.
  Must(ftResetOpenFileTables, 0);
  Must(ftForceCloseOfTemporaryFiles);
  Must(ftForceCloseOfAllFiles);
  Must(ftEndIndexingSession, index, session, nullptr, 0);
  index.Open();
  EXPECT_EQ(index.Records("a"), RecordListT{1});
}

TEST_F(Lifecycle, OverlappingSessionsAreAllCounted) {
  IndexerT* const first = SessionWith({"a", "a"});
  IndexerT* const second = SessionWith({"b"});
  // A session has to be processed before it can be made active.
  EXPECT_EQ(StatusOf(ftMakeIndexActive, index, first, nullptr, 0), kGeneralFailure);

  unsigned long progress = 0;
  // Processing alone adds no records to the index; that waits for ftMakeIndexActive.
  Must(ftFinalProcessIndex, nullptr, first, &progress, 40);
  EXPECT_EQ(progress, 40u);
  EXPECT_EQ(index.RecordCount(), 0u);
  Must(ftEndIndexingSession, index, second, &progress, 1000);
  EXPECT_EQ(progress, 1000u);
  Must(ftMakeIndexActive, index, first, &progress, 2000);
  EXPECT_EQ(progress, 2000u);

  // Numbers are given when a session becomes active, not when it starts. The second one got there
  // first, so b is record 1 and the two a are 2 and 3.
  EXPECT_EQ(index.Records("a"), (RecordListT{2, 3}));
  index.Open();
  EXPECT_EQ(index.Records("a | b"), (RecordListT{1, 2, 3}));
}

TEST_F(Lifecycle, SessionWithoutWordsMakesNoPartition) {
  index.Add({"<title #price=3 title>", ""});
  EXPECT_EQ(index.RecordCount(), 0u);
  const StoredT file(index.path);
  EXPECT_EQ(file.bytes.size(), 4580u);
  // The state is still that of a new index, since no partition was written.
  EXPECT_EQ(file[kState], 2u);
}

TEST_F(Lifecycle, LongestWordAndIdentifier) {
  const std::string longest(254, 'w'), id(120, 'i');
  // The second identifier is one character longer. If it were cut to 120, both records would have
  // the same one.
  IndexerT* const session = SessionWith({{longest, id}, {"x", id + "i"}});
  const WordTypeT tooLong = WordOf(longest + "w"), synonym = WordOf("y");
  EXPECT_EQ(StatusOf(ftIndexWord, session, &tooLong), kBadKeyLength);
  // Gives y the position of the word before it, so y and x have the same hits. The refused word in
  // between leaves no trace.
  Must(ftIndexWordSpecial, session, &synonym, kWordKeepPosition, 0);
  Must(ftEndIndexingSession, index, session, nullptr, 0);

  EXPECT_EQ(index.Words(), (WordListT{{longest, 1, 1}, {"x", 1, 1}, {"y", 1, 1}}));
  EXPECT_EQ(index.WordHits("y"), index.WordHits("x"));
  EXPECT_EQ(index.WordHits(longest + "w"), HitListT{});
  EXPECT_EQ(index.FindID(id), 1u);
}

TEST_F(Lifecycle, EmptyWordIsPassedOver) {
  IndexerT* const session = SessionWith({"a"});
  const WordTypeT empty = WordOf(""), b = WordOf("b");
  EXPECT_EQ(StatusOf(ftIndexWord, session, &empty), kOk);
  EXPECT_EQ(StatusOf(ftIndexWordSpecial, session, &empty, kWordOncePerRun, 0), kOk);
  EXPECT_EQ(empty.length, 0u);
  Must(ftIndexWord, session, &b);
  Must(ftEndIndexingSession, index, session, nullptr, 0);

  EXPECT_EQ(index.Words(), (WordListT{{"a", 1, 1}, {"b", 1, 1}}));
  // The empty words took up no position, so b directly follows a at position 2.
  EXPECT_EQ(index.Hits("b"), (HitListT{{1, 2}}));
  EXPECT_EQ(index.WordHits(""), HitListT{});
  DictionaryCursorT cursor{};
  unsigned char key[sizeof cursor.key];
  unsigned long records, hits;
  Must(ftNextKey, index, &cursor, key, &records, &hits);
  // The first key is "a" and nothing comes before it, so no empty key was stored.
  EXPECT_EQ(StatusOf(ftPreviousKey, index, &cursor, key, &records, &hits), kEndOfWordList);

  IndexerT* const emptyOnly = Must(ftStartIndexingSession, index);
  Must(ftIndexWord, emptyOnly, &empty);
  unsigned long progress = 7;
  Must(ftEndIndexingSession, index, emptyOnly, &progress, 1000);
  // With nothing to write, the progress is not touched and no record is added.
  EXPECT_EQ(progress, 7u);
  EXPECT_EQ(index.RecordCount(), 1u);
}

TEST_F(Lifecycle, TemporaryDirectoryIsNeverCutShort) {
  char directory[2048];
  EXPECT_EQ(ftGetLocationForTemporaryFiles(directory), scratch.TempDirectory());
  // Cut short, the path would still lead to the real directory because of the slashes. Adding has
  // to fail instead of quietly using it.
  ftSetLocationForTemporaryFiles((scratch.TempDirectory() + std::string(3000, '/')).c_str());
  EXPECT_LT(index.TryAdd({"a"}), kOk);
  ftSetLocationForTemporaryFiles(nullptr);
  EXPECT_STREQ(ftGetLocationForTemporaryFiles(directory), "");
}

}  // namespace
