/*
 * Exercises indexes whose base file holds a table of partition file names instead of the
 * partitions themselves. Write makes a partition file without touching the base file, Append lists
 * such a file by name, and Table reads the names back from the stored bytes. The tests list,
 * replace, merge and misplace files this way, then check the outcome through searches and through
 * the layout on disk. Names are looked up in a base directory, which has to be set before a search
 * session can start.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "manager/manager.h"
#include "manager/stored.h"
#include "support/testindex.h"

namespace {

using enum StoredT::FieldT;

class Distributed : public testing::Test {
 protected:
  // A session without a manager.
  long Write(const std::string& name, const TestRecordsT& records, const IndexKindT& kind) {
    long status;
    IndexerT* const session = ftStartDistributedIndexingSession(kind.Params().get(), &status);
    // An empty name skips this call, which lets a test end a session that was given no name.
    if (status >= 0 && !name.empty()) {
      ftSetFinalIndexDataFileNameAndPosition(session, index.directory.c_str(), name.c_str(),
                                             &status);
    }
    if (status >= 0) FeedRecords(session, kind, records, &status);
    if (status >= 0) ftEndDistributedIndexingSession(session, nullptr, 0, &status);
    // Abort gets the same status variable, and callers expect the first error back, so a failed
    // status has to survive it.
    if (status < 0) ftAbortIndexingSession(session, &status);
    return status;
  }
  long Append(const std::string& name) {
    return StatusOf(ftAppendDistributedDataToIndex, index, AsBytes(name.c_str()));
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(scratch.Path(name)); }
  // Reads the file rather than the manager's memory, and puts a space after every name, as in
  // "part0 merged ".
  std::string Table() {
    const StoredT file(index.path);
    std::string names;
    for (uint32_t i = 0; i < file[kCount]; ++i) names += file.Location(i) + " ";
    return names;
  }

  // Members are initialised in this order: the index needs the directory, and the reference needs
  // the index.
  ScratchT scratch;
  TestIndexT index{scratch, {.codes = {kParamDistributed, kParamVariableRecordData}}};
  IndexManagerT& manager = *index.manager;
  long status = kOk;
};

TEST_F(Distributed, ProcessesWritePartitionsAtOnce) {
  constexpr int kProcesses = 4, kRecords = 3000;
  for (int process = 0; process < kProcesses; ++process) {
    if (fork() != 0) continue;
    // The second record of every process holds w1. With 3000 records each, these are records 2,
    // 3002, 6002 and 9002, and 2 is deleted below. Record 9001 is the first one of p3.
    const std::string name = "p" + std::to_string(process);
    TestRecordsT records;
    for (int i = 0; i < kRecords; ++i)
      records.push_back({name + " w" + std::to_string(i), "", name});
    // Leaving through _exit keeps the child from running the rest of the test and the cleanup of
    // objects it shares with the parent.
    _exit(Write(name, records, index.kind) == kOk ? 0 : 1);
  }
  for (int outcome; wait(&outcome) > 0;) EXPECT_EQ(outcome, 0);

  // The deletion comes before any partition is listed and must still apply to record 2 later.
  index.Delete({2});
  // The order of listing decides the record numbers, whichever process finished first.
  for (const char* name : {"p0", "p1", "p2", "p3"}) EXPECT_EQ(Append(name), kOk);
  for (const bool reopened : {false, true}) {
    if (reopened) index.Open();
    EXPECT_EQ(index.Records("w1"), (RecordListT{3002, 6002, 9002}));
    EXPECT_EQ(index.Records("p2").size(), kRecords);
    EXPECT_EQ(index.Data(9001), "p3");
  }
  ExpectTidyLayout(index.path);
  const StoredT file(index.path);
  // A location is the name padded with zeros to 256 bytes. Behind the four of them lies the
  // deletion block, 12 bytes plus 4 for one deletion.
  EXPECT_EQ(file.bytes.substr(4580 + 256, 256), "p1" + std::string(254, '\0'));
  EXPECT_EQ(file[kDataEnd], 4580u + 4 * 256);
  EXPECT_EQ(file.bytes.size(), 4580u + 4 * 256 + 16);
}

// An optimisation by an earlier version left the end of the table where it had stood before. A
// change that lists no other file mends that too.
TEST_F(Distributed, EveryChangeSetsTheEndOfTheTable) {
  for (const char* text : {"a", "b"}) index.Add({text});
  // The second change writes the name part1 over an entry that already holds it.
  const std::function<void()> changes[] = {
      [&] { index.Delete({1}); }, [&] { manager.WritePartitionLocation(1, "part1", &status); }};
  for (const auto& change : changes) {
    index.Close();
    StoredT file(index.path);
    // Puts the end one location too far in both rounds, since the change before has just corrected
    // it.
    file.Set(kDataEnd, file[kDataEnd] + StoredT::kLocationSize);
    file.Save();
    index.Open();
    change();
    index.Open();
    EXPECT_EQ(status, kOk);
    ExpectTidyLayout(index.path);
  }
  EXPECT_EQ(index.Records("a | b"), RecordListT{2});
}

TEST_F(Distributed, OnlyAPartitionOfItsKindIsListed) {
  // The file "good" matches the index. The next differs in its mode, the one after in its creation
  // codes.
  Write("good", {"a"}, index.kind);
  Write("othermode", {"a"}, {.mode = RecordMode, .codes = index.kind.codes});
  Write("nodata", {"a"}, {});
  WriteWholeFile(scratch.Path("short"), "text");
  const std::string before = ReadWholeFile(index.path);
  // Repeated slashes do not change which file a path leads to, so the last case is refused for its
  // length alone: 252 + 4 characters leave no room for a closing zero in 256 bytes. With 251
  // slashes it fits and is listed below.
  const std::pair<std::string, long> cases[] = {{"missing", kOpenFailed},
                                                {"othermode", kNotAnIndex},
                                                {"nodata", kNotAnIndex},
                                                {"index", kReadFailed},
                                                {"short", kReadFailed},
                                                {"", kBadParameter},
                                                {std::string(252, '/') + "good", kBadParameter}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(Append(name), expected) << name;
  index.Open(true);
  EXPECT_EQ(Append("good"), kReadOnly);
  EXPECT_EQ(ReadWholeFile(index.path), before);
  index.Open();
  EXPECT_EQ(Append(std::string(251, '/') + "good"), kOk);

  const TestIndexT single(scratch, {.codes = {kParamVariableRecordData}}, "single");
  // The file is a fit partition for a distributed index, but this index keeps its partitions in
  // the base file.
  EXPECT_EQ(StatusOf(ftAppendDistributedDataToIndex, single, AsBytes("good")), kBadParameter);
}

TEST_F(Distributed, SessionNeedsANameOfItsOwnInTheBaseDirectory) {
  index.Add({"a"});
  EXPECT_EQ(Write("", {"b"}, index.kind), kBadParameter);
  EXPECT_EQ(Write(std::string(3000, 'n'), {"b"}, index.kind), kBadParameter);
  EXPECT_EQ(Write("x", {"b"}, {.mode = 7}), kBadParameter);

  // Puts a file of this name in the base directory. The last case writes its own to the temporary
  // directory and must fail rather than list this one.
  Write("elsewhere", {"c"}, index.kind);
  const struct {
    std::string directory;
    const char* name;
    long status;
  } cases[] = {{"", nullptr, kBadParameter},
               {index.directory, "./part0", kFileExists},
               {index.directory, "index", kFileExists},
               {scratch.TempDirectory(), "elsewhere", kOpenFailed}};
  for (const auto& [directory, name, expected] : cases) {
    IndexerT* const session = Must(ftStartIndexingSession, index);
    if (name) Must(ftSetFinalIndexDataFileNameAndPosition, session, directory.c_str(), name);
    Must(FeedRecords, session, index.kind, TestRecordsT{"b"});
    EXPECT_EQ(StatusOf(ftEndIndexingSession, index, session, nullptr, 0), expected);
    // A refused end leaves the session in the caller's hands, so it still has to be aborted.
    Must(ftAbortIndexingSession, session);
  }
  index.Open();
  EXPECT_EQ(index.Words(), (WordListT{{"a", 1, 1}}));
}

TEST_F(Distributed, BaseDirectoryCanWaitUntilTheSearch) {
  Write("listed", {"b"}, index.kind);
  // Reloading forgets the base directory. Adding and listing must work without it; Open sets it
  // again before the search.
  Must(ftReloadIndex, index);
  index.Add({"a"});
  EXPECT_EQ(Append("listed"), kOk);
  index.Open();
  EXPECT_EQ(index.Records("a | b"), (RecordListT{1, 2}));
}

TEST_F(Distributed, LoadingIsAllOrNothing) {
  index.Add({"a"});
  index.Add({"a"});
  Must(ftReloadIndex, index);
  EXPECT_EQ(StatusOf(ftStartRetrievalSession, index), kOpenFailed);  // the directory is forgotten
  EXPECT_EQ(StatusOf(ftSetBaseDistributedIndexDirectory, index, std::string(4096, '/').c_str()),
            kBadParameter);
  Must(ftSetBaseDistributedIndexDirectory, nullptr, "");

  // With one of two files gone, no session may start, not even over the partition that is still
  // there.
  std::filesystem::rename(scratch.Path("part1"), scratch.Path("moved"));
  EXPECT_EQ(index.TryOpen(), kOpenFailed);
  EXPECT_EQ(StatusOf(ftStartRetrievalSession, index), kOpenFailed);
  unsigned long partition = 0;
  // Finds the entry by its old name and reports its number, counted from 0. The session then
  // starts without the index being opened again.
  manager.ChangePartitionLocation(&partition, "moved", "part1", &status);
  EXPECT_EQ(partition, 1u);
  Must(ftStartRetrievalSession, index);
  EXPECT_EQ(index.Records("a"), (RecordListT{1, 2}));

  StoredT file(index.path);
  // Fills the first location to its last byte, so that the name has no closing zero.
  file.bytes.replace(4580, 256, 256, 'x');
  file.Save();
  EXPECT_EQ(index.TryOpen(), kNotAnIndex);
}

TEST_F(Distributed, SecondFormatHasLongLocations) {
  StoredT file(index.path);
  // This magic gives a location 2048 bytes instead of 256. It is changed while the table is empty,
  // so no entry has to be converted.
  file.SetWord(StoredT::kMagic, 0xADEAFCAB);
  file.Save();
  index.Open();
  index.Add({"a"});
  const std::string name = std::string(1000, '/') + "part0";
  EXPECT_EQ(Append(name), kOk);
  const StoredT grown(index.path);
  EXPECT_EQ(grown.Word(StoredT::kMagic), 0xADEAFCAB);
  // Compares up to the closing zero. The second entry starts one long location behind 4580, and
  // its 1005 characters would not fit the short format.
  EXPECT_EQ(&grown.bytes[4580 + 2048], name);
  index.Open();
  EXPECT_EQ(index.Records("a"), (RecordListT{1, 2}));
}

TEST_F(Distributed, HoldsAtMost2048Partitions) {
  index.Add({"a"});
  index.Close();
  StoredT file(index.path);
  const std::string record = file.bytes.substr(4580, 256);
  file.bytes.resize(4580);
  // All 2047 entries name the same small file, which spares the test from writing thousands of
  // them.
  for (int i = 0; i < 2047; ++i) file.bytes += record;
  file.Set(kCount, 2047);
  file.Save();
  // Opened by hand so that no search session loads all those partitions.
  Must(ftOpenIndex, index, index.path.c_str());
  Must(ftSetBaseDistributedIndexDirectory, index, index.directory.c_str());
  EXPECT_EQ(Append("part0"), kOk);
  EXPECT_EQ(Append("part0"), kWriteFailed);
  EXPECT_EQ(index.TryAdd({"b"}), kWriteFailed);
  // The refused add must not leave its partition file behind.
  EXPECT_FALSE(Exists("part1"));
  // The count is one less than the number of partitions, here 2048.
  EXPECT_EQ(ftGetNumberOfUnoptimizedInsertions(index), 2047u);
}

TEST_F(Distributed, MergedFileGetsAFreeNameInTheBaseDirectory) {
  for (const char* text : {"a", "b", "c"}) index.Add({text});
  // Merges the newest two partitions, so part0 keeps its place at the front of the table.
  Must(ftOptimizeIndex, index, 2);
  const std::string tooLong(256, 'n');
  const std::pair<const char*, long> cases[] = {
      {nullptr, kBadParameter}, {"", kBadParameter},      {tooLong.c_str(), kBadParameter},
      {"part0", kFileExists},   {"./part2", kFileExists}, {"index", kFileExists}};
  for (const auto& [name, expected] : cases) {
    // A bad name does not end the optimisation, so it can be tried again with another name.
    EXPECT_EQ(StatusOf(ftEndOptimization, index, name, 1), expected);
  }
  // The full path is listed as a bare name. The final 0 keeps the replaced files, while a 1
  // deletes them.
  Must(ftEndOptimization, index, scratch.Path("merged").c_str(), 0);
  EXPECT_EQ(Table(), "part0 merged ");
  EXPECT_TRUE(Exists("part1"));

  Must(ftOptimizeIndex, index, 2);
  EXPECT_EQ(StatusOf(ftEndOptimization, index, "no/such/folder", 1), kOpenFailed);
  // Unlike a bad name, a file that could not be created ended the optimisation, so it has to start
  // afresh.
  Must(ftOptimizeIndex, index, 2);
  Must(ftEndOptimization, index, "all", 1);
  EXPECT_EQ(Table(), "all ");
  EXPECT_FALSE(Exists("part0") || Exists("merged"));
  index.Open();
  EXPECT_EQ(index.Records("a | b | c"), (RecordListT{1, 2, 3}));
}

TEST_F(Distributed, FileThatIsStillListedIsNotDeleted) {
  index.Add({"a"});
  index.Add({"b"});
  for (const char* name : {"part0", "part1"}) EXPECT_EQ(Append(name), kOk);
  // The table is part0, part1, part0, part1 and the last three are merged. Nothing lists part1 any
  // more, so it goes, but the first entry still needs part0.
  index.Optimize(3);
  EXPECT_FALSE(Exists("part1"));
  index.Open();
  EXPECT_EQ(index.Records("a"), (RecordListT{1, 3}));
}

TEST_F(Distributed, HostRewritesTheTable) {
  for (const char* text : {"a", "b", "c", "d", "e"}) index.Add({text});
  Write("new", {"x", "y"}, index.kind);
  index.Delete({9});
  // Entries 1 to 3 give way to one file with two records, so y becomes record 3 and e moves from 5
  // to 4.
  manager.ReplacePartitions(AsBytes("new"), 1, 3, false, &status);
  EXPECT_EQ(Table(), "part0 new part4 ");
  EXPECT_EQ(index.Records("y | e"), (RecordListT{3, 4}));
  manager.ReplacePartitions(nullptr, 2, 2, false, &status);
  EXPECT_EQ(status, kPartitionNotFound);

  // This changes the table but not the partition in memory, so e stays record 4 and c is not
  // found. After the reload the entry holds one record: c is 2 and e is 3.
  manager.WritePartitionLocation(1, "part2", &status);
  EXPECT_EQ(index.Records("c | e"), RecordListT{4});
  manager.ReloadDistributedPartition(1, &status);
  EXPECT_EQ(index.Records("c | e"), (RecordListT{2, 3}));

  unsigned long partition;
  // A name of 2049 characters leaves the status at kOk and one of 256 is refused, yet neither
  // changes the table.
  manager.ChangePartitionLocation(&partition, std::string(2049, 'n').c_str(), "part0", &status);
  EXPECT_EQ(status, kOk);
  manager.ChangePartitionLocation(&partition, std::string(256, 'n').c_str(), "part0", &status);
  EXPECT_EQ(status, kBadParameter);
  manager.ChangePartitionLocation(&partition, "new", "unlisted", &status);
  EXPECT_EQ(status, kPartitionNotFound);
  manager.WritePartitionLocation(3, "new", &status);
  EXPECT_EQ(status, kPartitionNotFound);
  EXPECT_EQ(Table(), "part0 part2 part4 ");
  ExpectTidyLayout(index.path);
  index.Open();
  EXPECT_EQ(index.Deleted(), RecordListT{9});
}

}  // namespace
