// How sessions end, well or badly. ScratchT fails a test that leaves a temporary file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "support/partition.h"

namespace {

constexpr uint32_t kAllItems = kVariableRecordDataFlag | kVariableRecordIDFlag;

// Gives the first failure.
long Fill(PartitionSessionT& session, int records) {
  for (int record = 0; record < records; ++record) {
    const std::string text = std::to_string(record);
    // The session begins in its first record, so Next is needed only from the second on. The chain
    // stops at the first call that fails, and no later call is made.
    if ((record > 0 && session.Next() < 0) || session.Word(text) < 0 || session.Word("all") < 0 ||
        session.Data(text + text) < 0 || session.ID(text) < 0) {
      break;
    }
  }
  return session.status;
}

// Fields, numbers and stored data do not count as words. Ending still succeeds, but it gives no
// index file and leaves nothing on disk.
TEST(Session, WithoutAWordThereIsNoPartition) {
  const ScratchT scratch;
  PartitionSessionT session(OptionsOf(WordMode, kVariableRecordDataFlag));
  session.Field("title");
  session.Bytes(&IndexerT::IndexNumber, "price", 12);
  session.Data("data");
  EXPECT_EQ(session.EndAt(scratch.Path("p")), kOk);
  EXPECT_TRUE(session.indexer.NothingIndexed());
  EXPECT_EQ(session.indexer.GetIndexFile(), nullptr);
  EXPECT_EQ(scratch.TempFileCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("p")));
}

// The checks come one after another: IDs, then data, then the final name. A refusal keeps the
// session open, so each missing item can be added and End called again; only a successful end
// closes it.
TEST(Session, ARefusedEndCanBePutRight) {
  const ScratchT scratch;
  EXPECT_EQ(PartitionSessionT(OptionsOf(4)).status, kBadParameter);
  PartitionSessionT session(OptionsOf(IdfMode, kAllItems));
  session.indexer.RequireFinalName();
  session.Word("w");
  EXPECT_EQ(session.End(), kRecordIDCountMismatch);
  session.ID("id");
  EXPECT_EQ(session.End(), kRecordDataCountMismatch);
  session.Data("data");
  EXPECT_EQ(session.End(), kBadParameter);
  // The name alone has kMaxPathLength characters, so with the directory before it the path is too
  // long.
  EXPECT_EQ(session.EndAt(scratch.Path(std::string(kMaxPathLength, 'n'))), kBadParameter);
  EXPECT_TRUE(session.indexer.SetFinalIndexDataFileNameAndPosition(scratch.Path().c_str(), "p"));
  EXPECT_EQ(session.End(), kOk);
  EXPECT_EQ(session.indexer.FinalName(), "p");
  EXPECT_EQ(StoredPartitionT(scratch.Path("p")).lists["Hw"].hits, 1u);
  EXPECT_EQ(session.Word("late"), kNoIndexingSession);
  EXPECT_EQ(session.End(), kNoIndexingSession);
}

TEST(Session, OnlyAFinishedPartitionThatIsNamedOrHandedOverOutlivesIt) {
  const ScratchT scratch;
  const std::string path = scratch.Path("p");
  // Ended and named without an abort comes last, because its file must still be there for the
  // comparison after the loop.
  for (const auto& [ended, named, aborted] : {std::tuple{false, true, false},
                                              {false, true, true},
                                              {true, false, false},
                                              {true, true, true},
                                              {true, true, false}}) {
    {
      PartitionSessionT session(OptionsOf(WordMode, kAllItems));
      Fill(session, 3);
      if (ended) {
        ASSERT_EQ(named ? session.EndAt(path) : session.End(), kOk);
      }
      if (aborted) {
        // An abort removes even the finished, named partition, and the session takes no more
        // words.
        session.indexer.AbortIndexingSession();
        EXPECT_EQ(scratch.TempFileCount(), 0);
        EXPECT_EQ(session.Word("late"), kNoIndexingSession);
      }
    }
    // Counted outside the inner block, after the session's destructor has removed what was not to
    // be kept.
    EXPECT_EQ(scratch.TempFileCount(), 0);
    EXPECT_EQ(std::filesystem::exists(path), ended && named && !aborted);
  }
  TempFileT taken;
  {
    PartitionSessionT session(OptionsOf(WordMode, kAllItems));
    Fill(session, 3);
    session.End();
    // TempFileT takes ownership of the index file, which therefore outlives the session and is
    // removed with taken. Both sessions were filled alike, so the contents must be the same.
    taken = TempFileT(session.indexer.GetIndexFile());
  }
  EXPECT_EQ(ReadWholeFile(taken->Name()), ReadWholeFile(path));
}

// While it lives, no file can grow beyond a size.
class FileSizeLimitT {
 public:
  explicit FileSizeLimitT(rlim_t size) {
    // By default SIGXFSZ ends the process when a write goes past the limit. Ignored, it lets the
    // write fail with an error that the session can report.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    // Only the soft limit is lowered. The hard one stays, since an ordinary process could not
    // raise it again in the destructor.
    const rlimit limit{size, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimitT() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_;
};

TEST(Session, AfterAFailedWriteItCanOnlyBeAborted) {
  const ScratchT scratch;
  const std::string path = scratch.Path("p");
  int failures = 0;
  // The limit grows by a third each round, from 100 to 133 to 177, so that writing fails at ever
  // later stages, until a session gets through and leaves the partition that is read at the end.
  for (rlim_t size = 100;; size += size / 3, ++failures) {
    PartitionSessionT session(OptionsOf(WordMode, kAllItems));
    long status;
    {
      // The limit is lifted before the checks below, so the failures they expect come from the
      // status the session has kept, not from new failed writes.
      const FileSizeLimitT limit(size);
      status = Fill(session, 6000);
      if (status == kOk) status = session.EndAt(path);
    }
    if (status == kOk) break;
    EXPECT_EQ(session.Word("w"), status);
    EXPECT_EQ(session.EndAt(path), status);
    EXPECT_EQ(session.indexer.GetIndexFile(), nullptr);
    session.indexer.AbortIndexingSession();
    ASSERT_EQ(scratch.TempFileCount(), 0) << size;
    ASSERT_FALSE(std::filesystem::exists(path)) << size;
  }
  EXPECT_GT(failures, 20);
  EXPECT_EQ(StoredPartitionT(path).lists["Hall"].hits, 6000u);
}

TEST(Session, StoredItemsInEveryLayout) {
  const ScratchT scratch;
  const std::string cutID(128, 'i');
  // Big-endian numbers of the given width, with the value in the last byte. Values up to 255 are
  // enough here.
  const auto pointers = [](size_t width, std::initializer_list<char> values) {
    std::string bytes;
    for (const char value : values) bytes += std::string(width - 1, '\0') + value;
    return bytes;
  };
  // Variable items have one pointer more than there are records, the last being the end: data of 7
  // and 1 bytes gives 0, 7 and 8. IDs are cut to 128 bytes, so theirs are 0, 128 and 129. Fixed
  // items are cut or filled with zeros to 5 bytes of data and 3 of ID. The explicit lengths keep
  // the zeros at the end of the literals.
  const std::pair<uint32_t, std::string> cases[] = {
      {0, ""},
      {kVariableRecordDataFlag, pointers(4, {0, 7, 8}) + "abcdefgh"},
      {kVariableRecordDataFlag | kRecordDataPointerOffsetFlag, pointers(8, {0, 7, 8}) + "abcdefgh"},
      {kFixedRecordDataFlag, std::string("abcdeh\0\0\0\0", 10)},
      {kVariableRecordIDFlag, pointers(8, {0, '\x80', '\x81'}) + cutID + "j"},
      {kVariableRecordIDFlag | kRecordIDPointerLongFlag,
       pointers(4, {0, '\x80', '\x81'}) + cutID + "j"},
      {kFixedRecordIDFlag, std::string("iiij\0\0", 6)}};
  for (const auto& [flags, sections] : cases) {
    PartitionSessionT session(OptionsOf(RecordMode, flags, 5, 3));
    session.Word("w");
    session.Data("abc");
    // Adds to the data of the current record, which becomes abcdefg.
    session.Bytes(&IndexerT::StoreMoreRecordData, "defg");
    session.ID(std::string(200, 'i'));
    session.Next();
    session.Data("h");
    session.ID("j");
    ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);
    const StoredPartitionT stored(scratch.Path("p"));
    // More bytes are asked for than any case has, so that a section too many would show. Without
    // flags nothing may follow, although data and IDs were given.
    EXPECT_EQ(stored.HexAt(stored.header.postingsStart + 1, 1000), Hex(sections)) << flags;
  }
}

}  // namespace
