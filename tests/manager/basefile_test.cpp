// The bytes of the base file, and what becomes of damage and of changes that do not finish.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "manager/stored.h"
#include "support/testindex.h"

namespace {

using enum StoredT::FieldT;

// Shares just the scratch directory; the tests build their own index in it, so that they can
// choose its creation parameters.
class BaseFile : public testing::Test {
 protected:
  // Three partitions of two records each, with two deletions stored.
  void Fill(TestIndexT& index) {
    index.Add({"a one", "a two"});
    index.Add({"a three", "a four"});
    index.Add({"a five", "a six"});
    // Records are numbered from 1 across all partitions, so 3 is "a three" and 6 is "a six". Open
    // closes the index first, and that close stores the two deletions.
    index.Delete({3, 6});
    index.Open();
  }
  void ExpectFilled(const TestIndexT& index) {
    EXPECT_EQ(index.Records("a"), (RecordListT{1, 2, 4, 5}));
    EXPECT_EQ(index.Records("five"), RecordListT{5});
    EXPECT_EQ(index.Deleted(), (RecordListT{3, 6}));
  }

  ScratchT scratch;
};

TEST_F(BaseFile, NewIndex) {
  const uint32_t before = time(nullptr);
  TestIndexT index(scratch, {.mode = IdfMode, .fixedDataSize = 70000, .fixedIDSize = 9});
  const StoredT file(index.path);
  ASSERT_EQ(file.bytes.size(), 4580u);
  EXPECT_EQ(file.bytes.substr(0, 4096), std::string(4096, ' '));
  EXPECT_EQ(Hex(file.bytes.substr(4096, 4)), "D8 BE 81 74");
  // The stamp must be later than the clock was, even if creation takes less than a second, while
  // the creation time may equal it.
  EXPECT_GT(file[kStamp], before);
  EXPECT_GE(file[kCreated], before);

  // The expected header starts as 480 zero bytes, which reach from 4100 to the end of the file at
  // 4580, and then gets the fields a new index sets. A stray byte elsewhere therefore fails the
  // comparison. The times are taken from the file because they depend on the clock, but the two
  // stamps must agree.
  StoredT expected = file;
  expected.bytes.replace(StoredT::kFirstCopy, 480, 480, '\0');
  for (const auto field : {kStamp, kClosingStamp}) expected.Set(field, file[kStamp]);
  for (const auto field : {kCreated, kModified}) expected.Set(field, file[kCreated]);
  expected.Set(kState, 2);
  expected.Set(kMode, 3);
  expected.Set(kFlags, 0x889);
  expected.Set(kDataSize, 70000);
  expected.Set(kIDSize, 9);
  EXPECT_EQ(Hex(file.bytes.substr(4100)), Hex(expected.bytes.substr(4100)));
}

TEST_F(BaseFile, PartitionsAndDeletionsFollowEachOther) {
  TestIndexT index(scratch);
  index.Add({"a", "b"});
  ExpectTidyLayout(index.path);
  const StoredT one(index.path);
  EXPECT_EQ(one[kLast], 4580u);
  // The block is a magic word, the word 1 and the number of deletions, 12 big-endian bytes in all.
  // A deletion adds one word, so deleting record 2 below moves the end by 4.
  EXPECT_EQ(one.DeletedBlock(), "AB 12 CD 34 00 00 00 01 00 00 00 00");
  EXPECT_EQ(one[kBlockEnd], one.bytes.size());

  index.Delete({2});
  index.Open();
  ExpectTidyLayout(index.path);
  const StoredT closed(index.path);
  EXPECT_EQ(closed.DeletedBlock(), "AB 12 CD 34 00 00 00 01 00 00 00 01 00 00 00 02");
  EXPECT_EQ(closed[kBlockEnd], one[kBlockEnd] + 4);

  index.Add({"c"});  // over the block, which is now in use
  ExpectTidyLayout(index.path);
  const StoredT two(index.path);
  // The new partition starts where the block used to lie, so the block has to be written again
  // behind it with its contents unchanged.
  EXPECT_EQ(two[kLast], one[kBlock]);
  EXPECT_EQ(two.DeletedBlock(), closed.DeletedBlock());
  EXPECT_EQ(two[kBlockEnd], two.bytes.size());

  // A session that comes to nothing must leave the state at 3, not at the 4 that marks displaced
  // contents.
  Must(ftAbortIndexingSession, Must(ftStartIndexingSession, index));
  EXPECT_EQ(StoredT(index.path)[kState], 3u);

  index.Optimize();
  ExpectTidyLayout(index.path);
  const StoredT merged(index.path);
  EXPECT_EQ(merged[kCount], 1u);
  EXPECT_EQ(merged[kDeleted], 0u);
  EXPECT_EQ(merged[kBlockEnd], merged[kBlock] + 12);
  // Merging does not shorten the file, even though the deletion has gone from the block.
  EXPECT_EQ(merged.bytes.size(), two.bytes.size());
}

TEST_F(BaseFile, CloseWritesOnlyWhatDiffers) {
  TestIndexT index(scratch);
  Fill(index);
  // Setting the time an hour back reveals even a write of identical bytes, which comparing
  // contents would miss.
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(index.path, longAgo);
  index.Open();
  EXPECT_EQ(std::filesystem::last_write_time(index.path), longAgo);

  // One deletion goes and another comes, so the count stays at 2. A close that compared counts
  // alone would lose the change.
  Must(ftUnDeleteRecordNum, index, 3);
  index.Delete({1});
  index.Open();
  EXPECT_EQ(index.Deleted(), (RecordListT{1, 6}));
}

TEST_F(BaseFile, DeletionsInAnEmptyIndexStayClearOfTheHeader) {
  TestIndexT index(scratch);
  // Record 2 does not exist yet. Its deletion is kept right behind the header and takes effect
  // once the second "a" gets that number.
  index.Delete({2});
  index.Open();
  EXPECT_EQ(StoredT(index.path)[kBlock], 4580u);
  index.Add({"a", "a"});
  index.Open();
  ExpectTidyLayout(index.path);
  EXPECT_EQ(index.Records("a"), RecordListT{1});
}

TEST_F(BaseFile, TornCopyIsPassedOver) {
  TestIndexT index(scratch);
  Fill(index);
  index.Close();
  const StoredT whole(index.path);
  for (const size_t copy : {StoredT::kFirstCopy, StoredT::kSecondCopy}) {
    // Starting from the whole file again in both rounds keeps the other copy of the header intact.
    StoredT torn = whole;
    torn.bytes.replace(copy, 30, 30, '\xff');
    torn.Save();
    index.Open();
    ExpectFilled(index);
    index.Close();
  }
}

TEST_F(BaseFile, DamageIsReported) {
  TestIndexT index(scratch);
  Fill(index);
  index.Close();
  const StoredT whole(index.path);
  // The last word of a partition's header holds the partition's length.
  const size_t firstLength = StoredT::kDataStart + StoredT::kPartitionHeaderSize - 4;
  const auto field = [](StoredT::FieldT which, uint32_t value) {
    return [=](StoredT& file) { file.Set(which, value); };
  };
  const auto word = [](size_t at, uint32_t value) {
    return [=](StoredT& file) { file.SetWord(at, value); };
  };
  const auto cut = [](size_t length) { return [=](StoredT& file) { file.bytes.resize(length); }; };
  // A file that ends inside the header or the deletions is a failed read; contents that contradict
  // each other are not an index. The count 2049 is one above the limit, and the long partition
  // claims 10 bytes more than lie between 4580 and the block.
  const struct {
    const char* what;
    std::function<void(StoredT&)> damage;
    long status;
  } cases[] = {
      {"magic", word(StoredT::kMagic, 1), kNotAnIndex},
      {"no header", cut(100), kReadFailed},
      {"half a header", cut(4400), kReadFailed},
      {"partitions cut off", cut(5000), kNotAnIndex},
      {"deletions cut off", cut(whole.bytes.size() - 1), kReadFailed},
      {"too many partitions", field(kCount, 2049), kNotAnIndex},
      {"one partition more", field(kCount, 4), kNotAnIndex},
      {"one partition fewer", field(kCount, 2), kNotAnIndex},
      {"first partition in the header", field(kFirst, 4200), kNotAnIndex},
      {"last partition elsewhere", field(kLast, 4580), kNotAnIndex},
      {"mode", field(kMode, 4), kNotAnIndex},
      {"deletions elsewhere", field(kBlock, 4580), kNotAnIndex},
      {"deleted count", field(kDeleted, 1), kNotAnIndex},
      {"deleted magic", word(whole[kBlock], 0), kNotAnIndex},
      {"displaced to nowhere", field(kState, 4), kNotAnIndex},
      {"empty partition", word(firstLength, 0), kNotAnIndex},
      {"long partition", word(firstLength, whole[kBlock] - 4570), kNotAnIndex},
  };
  for (const auto& [what, damage, status] : cases) {
    StoredT file = whole;
    damage(file);
    file.Save();
    EXPECT_EQ(index.TryOpen(), status) << what;
    EXPECT_EQ(index.QueryStatus("a"), kNoRetrievalSession) << what;
    index.Close();
    // Neither the failed open nor the close after it may write to the damaged file.
    EXPECT_EQ(ReadWholeFile(index.path), file.bytes) << what;
  }
}

// The file as a kill leaves it when the newest two partitions were being replaced.
TEST_F(BaseFile, InterruptedChangeOpensAsTheOldIndex) {
  for (const IndexKindT& kind : {IndexKindT{}, IndexKindT{.codes = {kParamDistributed}}}) {
    TestIndexT index(scratch, kind);
    Fill(index);
    index.Close();
    const StoredT before(index.path);
    // Home is where the first partition ends and the replaced part begins. In a distributed index
    // a partition takes one 256-byte location there, so home is 4836.
    const size_t home = 4580 + (kind.codes.empty() ? before.PartitionLength(4580) : 256);
    const size_t stage = before.bytes.size();
    StoredT killed = before;
    // Everything from home on is moved to the old end of the file, and its former place is filled
    // with junk, as if half overwritten. State 4 then tells a reader to look for the bytes of
    // kBlock at kBlockEnd.
    killed.bytes =
        before.bytes.substr(0, home) + std::string(stage - home, '?') + before.bytes.substr(home);
    killed.Set(kState, 4);
    killed.Set(kBlock, home);
    killed.Set(kBlockEnd, stage);
    killed.Save();

    // A read-only open has to find the displaced part where it is and leave the file alone. The
    // writable open below moves it back and cuts off the staged copy.
    index.Open(true);
    ExpectFilled(index);
    EXPECT_EQ(ReadWholeFile(index.path), killed.bytes);
    index.Open();
    ExpectFilled(index);
    ExpectTidyLayout(index.path);
    EXPECT_EQ(ReadWholeFile(index.path).substr(4580), before.bytes.substr(4580));
  }
}

TEST_F(BaseFile, FullDiskLeavesTheOldIndex) {
  TestIndexT index(scratch);
  Fill(index);
  const std::string before = ReadWholeFile(index.path).substr(4580);
  rlimit unlimited;
  getrlimit(RLIMIT_FSIZE, &unlimited);
  // The limit leaves room for 10 more bytes. The hard limit stays as it was, since an ordinary
  // process could not raise it again afterwards.
  const rlimit full{4580 + before.size() + 10, unlimited.rlim_max};
  // Unless it is ignored, this signal ends the process at the first write beyond the limit instead
  // of letting the write fail.
  std::signal(SIGXFSZ, SIG_IGN);

  setrlimit(RLIMIT_FSIZE, &full);
  const long added = index.TryAdd({"a seven"});
  const long optimized = index.TryOptimize();
  index.Delete({1});
  const long closed = StatusOf(ftCloseIndex, index);
  setrlimit(RLIMIT_FSIZE, &unlimited);

  EXPECT_EQ((std::vector{added, optimized, closed}), std::vector<long>(3, kWriteFailed));
  EXPECT_EQ(ReadWholeFile(index.path).substr(4580), before);
  // The failed close leaves the index open with the deletion of record 1 still in memory, so that
  // the next close, with room again, can store it.
  EXPECT_EQ(index.Records("a"), (RecordListT{2, 4, 5}));
  index.Open();
  EXPECT_EQ(index.Deleted(), (RecordListT{1, 3, 6}));
}

TEST_F(BaseFile, StopsShortOfFourGiB) {
  TestIndexT index(scratch);
  index.Add({"a"});
  index.Close();
  StoredT file(index.path);
  // The single partition is made to claim all space up to 500 bytes before the largest 32-bit
  // offset.
  const uint32_t end = UINT32_MAX - 500;
  file.SetWord(4580 + StoredT::kPartitionHeaderSize - 4, end - 4580);
  for (const auto field : {kDataEnd, kBlock}) file.Set(field, end);
  file.Save();
  // Extending the file this way fills it with zeros without writing them, which costs little disk
  // space where the file system supports holes.
  std::filesystem::resize_file(index.path, UINT32_MAX);

  index.Open();
  EXPECT_EQ(index.TryAdd({"b"}), kWriteFailed);
  for (const unsigned long record : {7, 8}) {  // the second has nowhere beyond the file to stage
    index.Delete({record});
    index.Open();
  }
  EXPECT_EQ(index.Deleted(), (RecordListT{7, 8}));
  EXPECT_EQ(index.Records("a | b"), RecordListT{1});
}

}  // namespace
