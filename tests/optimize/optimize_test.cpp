/*
 * Merges index partitions and compares the result with what one indexing session makes of the same
 * records. Index turns records into a partition's bytes and leaves them in the file "session",
 * overwriting what an earlier call put there. Merge joins such bytes into one file, runs the
 * optimizer over it and leaves a successful result at `merged`. Both read the fixture's options
 * and Merge also uses its deleter, so a test has to set these before it calls them.
 */
#include "optimize/optimize.h"

#include <gtest/gtest.h>

#include <random>

#include "storage/deleter.h"
#include "support/partition.h"

namespace {

struct RecordT {
  std::vector<std::string> words;
  std::string data;
  std::string id;
};

class Optimizer : public testing::Test {
 protected:
  // Gives the partition's bytes.
  std::string Index(std::span<const RecordT> records) {
    PartitionSessionT session(options);
    for (const RecordT& record : records) {
      // A session begins with its first record open, so Next comes only between records. The
      // address tells the first record from an equal one later on.
      if (&record != records.data()) session.Next();
      for (const std::string& word : record.words) session.Word(word);
      // Records whose first word is "0" also get a field and a number, so that random records
      // bring these into the merge without any extra input.
      if (!record.words.empty() && record.words[0] == "0") {
        session.Field("field");
        session.Bytes(&IndexerT::IndexNumber, "n", record.data.size());
      }
      session.Data(record.data);
      session.ID(record.id);
    }
    EXPECT_EQ(session.EndAt(scratch.Path("session")), kOk);
    return ReadWholeFile(scratch.Path("session"));
  }
  std::string Index(std::initializer_list<RecordT> records) {
    return Index(std::span(records.begin(), records.size()));
  }

  // Merges partitions that lie back to back behind a lead-in, into the file at `merged`.
  long Merge(const std::string& partitions, size_t count, unsigned long firstRecord = 1) {
    // The lead-in is four bytes long, which is the offset of 4 given to LoadIndexFile below. An
    // optimizer that ignored the offset would read "lead" as a header.
    WriteWholeFile(scratch.Path("index"), "lead" + partitions);
    IndexOptimizerT optimizer;
    long status = kOk;
    optimizer.LoadIndexFile(scratch.Path("index").c_str(), 4, count, &status);
    // Each step runs only if the one before it succeeded, so the status returned is that of the
    // first failure.
    if (status == kOk) {
      optimizer.StartOptimizationSession(&options.optionBlock, &deleter, firstRecord, &status);
    }
    if (status == kOk) optimizer.Optimize(&status);
    const TempFileT file(optimizer.GetOptimizedIndexFile());
    // Whether a merge succeeds or fails, the data flag and the output file must agree with the
    // status. After a failure `merged` keeps the bytes of an earlier merge.
    EXPECT_EQ(optimizer.hasData, status == kOk);
    EXPECT_EQ(static_cast<bool>(file), status == kOk);
    if (file) WriteWholeFile(merged, ReadWholeFile(file->Name()));
    return status;
  }

  void Delete(unsigned long record) {
    long status = kOk;
    deleter.DeleteRecordNum(record, &status);
  }

  const ScratchT scratch;
  // Built from scratch, which therefore has to be declared first.
  const std::string merged = scratch.Path("merged");
  IndexingOptionsT options = OptionsOf(WordMode, kLogWeightFlag);
  ZarnRecordDeleterT deleter;
};

RecordT RandomRecord(std::mt19937& random, bool repeatWords) {
  RecordT record{{},
                 std::string(random() % 100 ? random() % 9 : 20000, 'a' + random() % 26),
                 std::to_string(random())};
  for (size_t n = random() % 12; n > 0; --n) {
    // The inner draw gives a limit between 1 and 1024, always a power of two, so small numbers are
    // by far the commonest. Words therefore recur across records, and "0", which makes Index add a
    // field and a number, comes up often.
    const std::string word = std::to_string(random() % (1 << random() % 11));
    // Without repeats a word drawn twice is dropped, so the record may end up with fewer than n
    // words.
    if (repeatWords || std::ranges::count(record.words, word) == 0) record.words.push_back(word);
  }
  return record;
}

TEST_F(Optimizer, GivesTheBytesOfOneSessionOverTheRecordsKept) {
  // The records are numbered from 101. The deletions of 100 here and of number + 1 below lie just
  // outside the partitions and must not change the result.
  constexpr unsigned long kBefore = 100;
  const IndexingOptionsT kinds[] = {
      OptionsOf(WordMode, kLogWeightFlag | kVariableRecordDataFlag | kVariableRecordIDFlag),
      OptionsOf(IdfMode, kMaxTfWeightFlag | kFixedRecordDataFlag | kFixedRecordIDFlag, 5, 200),
      OptionsOf(RecordMode, kVariableRecordDataFlag | kRecordDataPointerOffsetFlag |
                                kVariableRecordIDFlag | kRecordIDPointerLongFlag)};
  for (const IndexingOptionsT& kind : kinds) {
    options = kind;
    deleter = {};
    Delete(kBefore);
    // A fixed seed for each kind makes a failure repeatable.
    std::mt19937 random(kind.indexType);
    std::string partitions;
    std::vector<RecordT> kept;
    unsigned long number = kBefore;
    // The partition of 40 is deleted as a whole, the others lose about a quarter of their records.
    // Together they hold 4560 records, numbered 101 to 4660.
    for (const size_t size : {2500, 20, 40, 2000}) {
      std::vector<RecordT> records;
      while (records.size() < size) {
        // Record mode cannot know how many hits go with a record.
        const bool deleted = size == 40 || random() % 4 == 0;
        // In Record mode a deleted record is drawn without repeated words, so each word in it
        // stands for exactly one hit. Kept records may repeat words in every mode.
        records.push_back(RandomRecord(random, !deleted || kind.indexType != RecordMode));
        ++number;
        deleted ? Delete(number) : kept.push_back(records.back());
      }
      partitions += Index(records);
    }
    Delete(number + 1);
    ASSERT_EQ(Merge(partitions, 4, kBefore + 1), kOk);
    // This call also rewrites the file "session", which the next line reads as the expected
    // partition, so it has to come first.
    const std::string expected = Index(kept);
    EXPECT_EQ(StoredPartitionT(merged).lists, StoredPartitionT(scratch.Path("session")).lists);
    EXPECT_TRUE(ReadWholeFile(merged) == expected) << kind.indexType;
  }
}

TEST_F(Optimizer, KeepsLargeFixedItemsWhole) {
  options = OptionsOf(RecordMode, kFixedRecordDataFlag | kFixedRecordIDFlag, 20000, 9000);
  // Both items fill their fixed size exactly, 20000 and 9000 bytes, and end in a different
  // character, so the loss of the last byte would show. The second record is shorter than both
  // sizes.
  const RecordT first{{"a"}, std::string(19999, 'd') + "1", std::string(8999, 'i') + "1"};
  const RecordT second{{"b"}, "short", "id"};
  ASSERT_EQ(Merge(Index({first}) + Index({second}), 2), kOk);
  EXPECT_TRUE(ReadWholeFile(merged) == Index({first, second}));
}

TEST_F(Optimizer, MergesMorePartitionsThanAByteCounts) {
  const std::string one = Index({{{"w"}, "", ""}});
  std::string partitions;
  // 300 partitions are more than the 255 that one byte can count.
  for (int i = 0; i < 300; ++i) partitions += one;
  ASSERT_EQ(Merge(partitions, 300), kOk);
  EXPECT_TRUE(ReadWholeFile(merged) == Index(std::vector<RecordT>(300, {{"w"}, "", ""})));
}

TEST_F(Optimizer, LiveRecordsStayEvenWithoutAKey) {
  const std::string partition = Index({{{"w"}, "", ""}, {}});
  // Record 1 holds the only word. Without it the merge must still write a partition, with one
  // record and no lists.
  Delete(1);
  ASSERT_EQ(Merge(partition, 1), kOk);
  const StoredPartitionT keyless(merged);
  EXPECT_EQ(keyless.header.partitionRecords, 1u);
  EXPECT_TRUE(keyless.lists.empty());

  // Now both records are gone, and the merge reports that nothing is left instead of writing an
  // empty partition.
  Delete(2);
  EXPECT_EQ(Merge(partition, 1), kNothingLeft);
  deleter = {};
  // The keyless partition still takes up record number 1, so the "w" in the first record of the
  // next partition moves to record 2.
  ASSERT_EQ(Merge(keyless.bytes + partition, 2), kOk);
  EXPECT_EQ(StoredPartitionT(merged).lists["Hw"].postings, (PostingsT{{2, 1}}));
}

TEST_F(Optimizer, RefusesWhatItCannotMergeWithoutLoss) {
  const RecordT record{{"apple", "berry"}, "data", "id"};
  const std::string good = Index({record});
  std::string disordered = good;
  // "berry" becomes "Aerry", which sorts before "apple", so the keys are no longer in rising
  // order.
  disordered[disordered.find("berry")] = 'A';
  EXPECT_EQ(Merge(good + disordered, 2), kReadFailed);
  EXPECT_EQ(Merge(good + good.substr(0, good.size() - 1), 2), kReadFailed);

  // `good` keeps the options it was indexed with, so from here on the two partitions of a merge
  // differ in mode, then in how they store record data, and last in the fixed size, 4 against 5.
  options = OptionsOf(IdfMode, kLogWeightFlag);
  EXPECT_EQ(Merge(good + Index({record}), 2), kReadFailed);
  options = OptionsOf(WordMode, kFixedRecordDataFlag, 4);
  const std::string narrow = Index({record});
  EXPECT_EQ(Merge(narrow + good, 2), kReadFailed);
  options.fixedRecordDataSize = 5;
  EXPECT_EQ(Merge(narrow + Index({record}), 2), kReadFailed);
}

TEST_F(Optimizer, BillionsOfRecordsInATinyFileCostNothing) {
  options = OptionsOf(RecordMode, kFixedRecordDataFlag, 0);
  std::string partition = Index({{{"w"}, "", ""}});
  // The changed byte raises the header's record count from 1 to 0xF0000001. The single deletion
  // below falls inside that range and leaves 0xF0000000.
  partition[128] = '\xF0';
  Delete(0xE0000000);
  ASSERT_EQ(Merge(partition, 1), kOk);
  EXPECT_EQ(StoredPartitionT(merged).header.partitionRecords, 0xF0000000);
  // Two such counts add up to more than 32 bits can hold, so the merge is refused.
  EXPECT_EQ(Merge(partition + partition, 2), kReadFailed);
}

TEST_F(Optimizer, RenumbersAcrossPagesWithAndWithoutDeletions) {
  options = OptionsOf(RecordMode);
  std::vector<RecordT> records(70000);
  records[0].words = {"w"};
  Index(records);
  // The session below starts at record 8, so record r of the partition has number r + 7 in the
  // deleter. The choices lie at or next to 64, 16384 and 49152, with one at the very start.
  for (const unsigned long record : {1, 63, 64, 65, 16383, 49152, 49153, 60000}) Delete(record + 7);
  IndexOptimizerT optimizer;
  long status = kOk;
  optimizer.AddIndexPartition(scratch.Path("session").c_str(), 0, &status);
  optimizer.StartOptimizationSession(nullptr, &deleter, 8, &status);
  optimizer.Optimize(&status);  // and the file that is never taken goes with the optimizer
  ASSERT_EQ(status, kOk);
  // `live` rises only for kept records. Records 1, 63, 64 and 65 map to 0, so record 62 becomes 61
  // and record 66 becomes 62.
  for (unsigned long record = 1, live = 0; record <= records.size(); ++record) {
    ASSERT_EQ(optimizer.GetNewRecordNumber(record),
              deleter.IsRecordDeleted(record + 7) ? 0 : ++live);
  }
  optimizer.AddIndexPartition(scratch.Path("missing").c_str(), 0, &status);
  EXPECT_EQ(status, kOpenFailed);
}

TEST_F(Optimizer, ItsHeapAndEntryDecoderServeAHostsReaders) {
  Index({{{"b", "a", "b"}, "", ""}});
  FileClassT file(scratch.Path("session").c_str());
  ASSERT_TRUE(file.Open(kReadFile));
  IndexOptimizerT optimizer;
  // The partition numbers are out of order on purpose, since they decide between readers that
  // stand at the same key.
  PartitionReaderT readers[] = {PartitionReaderT(2), PartitionReaderT(1), PartitionReaderT(3)};
  for (PartitionReaderT& reader : readers) {
    long status;
    KeyT key;
    unsigned long length;
    // The readers share one file, so each must go back to the start for its header.
    file.Seek(0);
    reader.ReadHeader(&file, &status);
    // Partition 3 stands at the first key, "Ha", and the other two at the second, "Hb".
    reader.FindNthKey(key.Bytes(), length, reader.partitionNumber == 3 ? 1 : 2);
    optimizer.Insert(&reader);
  }
  testing::internal::CaptureStdout();
  optimizer.PrintHeap();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n************************\nHa\nHb\nHb");
  // The smallest key comes out first, and of the two at "Hb" partition 1 comes before partition 2.
  for (const int i : {2, 1, 0}) EXPECT_EQ(optimizer.DeleteMin(), &readers[i]);
  EXPECT_EQ(optimizer.DeleteMin(), nullptr);
  ASSERT_TRUE(optimizer.DecodeWordInformation(&readers[0]));
  // "b" occurs twice but in one record, hence two hits in one entry.
  EXPECT_EQ(optimizer.partitionWordInfo.hitCount, 2u);
  EXPECT_EQ(optimizer.partitionWordInfo.entryCount, 1u);
}

}  // namespace
