// The run builder, the run files and the merge, as a host may use them by themselves.
#include <gtest/gtest.h>

#include "support/partition.h"
#include "write/compressor.h"
#include "write/merge.h"
#include "write/runbuilder.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct BuffersT {
  // b and c are copies of a, which works because members are initialised in the order of their
  // declaration.
  std::vector<unsigned char> a = std::vector<unsigned char>(65000), b = a, c = a;
};

TempRunsT NewRuns(short safeMode = 0) {
  TempRunsT runs(new MFileT(safeMode));
  EXPECT_EQ(runs->Open(MFileT::kCreate, nullptr, 0), 1);
  return runs;
}

// Record-mode runs in which every letter is a key, and its one posting the run's number from 1.
TempRunsT RunsOf(std::vector<std::string> letters) {
  TempRunsT runs = NewRuns();
  for (uint32_t record = 1; record <= letters.size(); ++record) {
    runs->BeginIndexRun();
    for (const unsigned char letter : letters[record - 1]) {
      // Keys carry their length in the first byte. With its counts and one posting of four bytes,
      // an entry takes 18 bytes, a size on which the offsets in the tests below rest.
      const unsigned char key[] = {1, letter};
      // Two occurrences for a single posting, so that sums of occurrences and of postings cannot
      // be mistaken for each other.
      const WordRecT counts{2, sizeof record, 1};
      runs->WriteWord(key);
      runs->WriteWordRec(&counts);
      runs->WriteBlock(reinterpret_cast<const unsigned char*>(&record), sizeof record);
    }
    runs->EndIndexRun(record, 0, 0, 0);
  }
  return runs;
}

// A record-mode file's entries, as "key/occurrences:record,record,".
std::vector<std::string> Entries(MFileT& runs) {
  std::vector<unsigned char> piece(1024);
  RunT run(piece.data(), piece.size());
  EXPECT_EQ(runs.Open(MFileT::kReopen, nullptr, 0), 1);
  run.SetInputAndOutputFiles(&runs, nullptr);
  std::vector<std::string> entries;
  // The whole file is read as one run, which holds for a merged file or a single run, where the
  // keys lie in one order. StartRun already reads the first entry, and any result but 1 ends the
  // loop.
  for (int got = run.StartRun(0, runs.GetDataFileLength(), 0); got == 1; got = run.ReadWord()) {
    std::string entry =
        std::string(KeyText(run.Key())) + "/" + std::to_string(run.sums.occurrences) + ":";
    for (uint32_t i = 0; i < run.sums.postings; ++i) {
      // Braces evaluate their contents from left to right, so the four bytes keep the order in
      // which the file has them.
      const std::array bytes{run.NextByte(), run.NextByte(), run.NextByte(), run.NextByte()};
      entry += std::to_string(std::bit_cast<uint32_t>(bytes)) + ",";
    }
    entries.push_back(entry);
  }
  return entries;
}

int Add(RunBuilderT& builder, std::string_view key) {
  const WordTypeT word = WordOf(key);
  int existed;
  return builder.IndexWord(&word, word.length, 0, 0, &existed);
}

TEST(RunBuilder, RunsEndWhereThePoolsAreFull) {
  BuffersT buffers;
  const ScratchT scratch;
  const TempRunsT runs = NewRuns();
  // One key in record after record; then new keys of 5 bytes, which are charged 22.
  for (const auto& [mode, newKeys, expected] : {std::tuple{RecordMode, false, 16247},
                                                {WordMode, false, 5413},
                                                {IdfMode, false, 10830},
                                                {WordMode, true, 2943}}) {
    RunBuilderT builder(16384, mode, buffers.a.data(), 65000, buffers.b.data(), 65000,
                        buffers.c.data(), 65000, nullptr);
    long status = kOk;
    int keys = 1;
    // keys is the number of the call being made, so at the end it names the refused one: 16247
    // means that 16246 postings were stored. Without newKeys the key is 10000 every time; with it
    // the number grows but keeps its five digits.
    for (; Add(builder, std::to_string(10000 + keys * newKeys)) == RunBuilderT::kStored; ++keys) {
      builder.IncrementRecord(nullptr, &status);
    }
    EXPECT_EQ(keys, expected);
    // Once full, the builder must also refuse a key that is shorter.
    EXPECT_EQ(Add(builder, "more"), RunBuilderT::kNoRoom);
  }
}

TEST(RunBuilder, AKeyWithoutRoomKeepsItsPosition) {
  const ScratchT scratch;
  const TempRunsT runs = NewRuns();
  // With room for a single key, b is refused until the run with a has ended. No buffers are
  // passed, which the builder accepts.
  RunBuilderT builder(1, WordMode, nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  builder.SetOutput(runs.get(), nullptr, nullptr, nullptr);
  long status = kOk;
  EXPECT_EQ(Add(builder, "a"), RunBuilderT::kStored);
  EXPECT_EQ(Add(builder, "b"), RunBuilderT::kNoRoom);
  builder.EndIndexRun(nullptr, &status);
  EXPECT_EQ(Add(builder, "b"), RunBuilderT::kStored);
  builder.EndIndexing(nullptr, &status);
  // A WordMode posting ends with its position. b has 2 although it was offered twice, so the
  // refused call used up no position.
  const uint32_t second = 2;
  EXPECT_THAT(ReadWholeFile(runs->RunFile().Name()),
              testing::EndsWith(std::string(reinterpret_cast<const char*>(&second), 4)));

  // The size 3, unlike 1, 64 and 16384 above, is not a power of two, and the builder refuses keys
  // with kNotReady.
  RunBuilderT unready(3, WordMode, nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  EXPECT_EQ(Add(unready, "a"), RunBuilderT::kNotReady);
}

TEST(RunBuilder, SortsByTheHostsOrder) {
  const ScratchT scratch;
  const TempRunsT runs = NewRuns();
  // The comparison swaps its arguments, so keys must come out in descending order. The two calls
  // with b fall into one record and give two occurrences but one posting.
  RunBuilderT builder(64, RecordMode, nullptr, 0, nullptr, 0, nullptr, 0,
                      [](const void* a, const void* b) { return pstrcmp(b, a); });
  builder.SetOutput(runs.get(), nullptr, nullptr, nullptr);
  for (const char* key : {"b", "c", "a", "b"}) Add(builder, key);
  long status = kOk;
  builder.EndIndexing(nullptr, &status);
  EXPECT_THAT(Entries(*runs), ElementsAre("c/1:1,", "b/2:1,", "a/1:1,"));
  uint32_t slots[] = {1, 2};
  builder.Exchange(&slots[0], &slots[1]);
  EXPECT_THAT(slots, ElementsAre(2, 1));
}

TEST(RunFiles, TheLogSaysWhereEachRunLies) {
  const ScratchT scratch;
  const TempRunsT runs = RunsOf({"ab", "", "c"});
  ASSERT_TRUE(runs->Close());
  const std::string log = ReadWholeFile(runs->GetLogFile()->Name());
  EXPECT_EQ(log.size(), 400u);
  // The first mark follows a header of 44 bytes. Behind its four bytes come three entries of 28,
  // one for each run including the empty one, and then the second mark.
  EXPECT_EQ(log.substr(44, 4) + log.substr(48 + 3 * 28, 4), "Qep Qep ");
  ASSERT_EQ(runs->Open(MFileT::kReopen, nullptr, 0), 1);
  // Runs are numbered from 0, so this moves from the empty run 1 to run 2. The empty run took no
  // space: run 2 begins at 36, right behind the two entries of run 0.
  ASSERT_TRUE(runs->ReadIndexRunInfo(1) && runs->ReadNextRunInfo());
  EXPECT_EQ(std::tuple(runs->GetCurrentRunNumber(), runs->OffsetOfRun(), runs->LengthOfRun()),
            std::tuple(2, 36, 18));
  EXPECT_TRUE(runs->DeleteLogFileOnly());
  EXPECT_EQ(runs->Open(MFileT::kReopen, nullptr, 0), MFileT::kMissing);

  const TempRunsT safe = NewRuns(1);
  safe->Write(AsBytes("run"), 3);
  // In safe mode both files must be complete on disk when the run ends, so they are read here
  // without closing first.
  ASSERT_TRUE(safe->EndIndexRun(0, 0, 0, 0));
  EXPECT_EQ(ReadWholeFile(safe->RunFile().Name()), "run");
  EXPECT_EQ(ReadWholeFile(safe->GetLogFile()->Name()).find("Qep "), sizeof(RunLogHeaderT));
}

TEST(Merge, JoinsRunsInTheirOrderAndReportsOneThatIsCutOff) {
  const ScratchT scratch;
  BuffersT buffers;
  for (const bool cutOff : {false, true}) {
    // Room for three readers, so there are two passes.
    MergeT merger(buffers.a.data(), 4352, buffers.b.data(), 4352, buffers.c.data(), 4352);
    TempRunsT runs = RunsOf({"bd", "", "ab", "c", "bd"});
    // The last byte belongs to the posting of the last run's d, so the fault shows only at the
    // very end of the input.
    if (cutOff) runs->RunFile().Truncate(runs->GetDataFileLength() - 1);
    unsigned long progress = 10;
    long status;
    // The merger takes over the file, hence release. GetFinishedMergeFile hands the result back in
    // the same way, and the caller wraps it in a TempRunsT.
    EXPECT_EQ(merger.MergeMergeFile(runs.release(), &progress, 70, &status), !cutOff);
    EXPECT_EQ(status, cutOff ? kReadFailed : kOk);
    if (cutOff) continue;
    EXPECT_EQ(progress, 70u);
    // Each run contributes two occurrences, so b from runs 1, 3 and 5 has six. The postings follow
    // the order of the runs, which keeps record numbers ascending.
    EXPECT_THAT(Entries(*TempRunsT(merger.GetFinishedMergeFile())),
                ElementsAre("a/2:3,", "b/6:1,3,5,", "c/2:4,", "d/4:1,5,"));
  }
}

TEST(Merge, ByHand) {
  const ScratchT scratch;
  BuffersT buffers;
  const TempRunsT input = RunsOf({"bd", "ab"}), output = NewRuns();
  RunT first(buffers.a.data(), 1024), second(buffers.b.data(), 1024);
  MergeT merger(nullptr, 0, nullptr, 0, nullptr, 0);
  merger.InitHeap();
  for (RunT* run : {&first, &second}) {
    run->SetInputAndOutputFiles(input.get(), output.get());
    // Each run has two entries of 18 bytes, so the second starts at 36. A run needs its first key
    // before it can go into the heap.
    ASSERT_EQ(run->StartRun(run == &first ? 0 : 36, 36, run == &second), 1);
    merger.HeapInsertInitialKey(run);
  }
  EXPECT_TRUE(first > second);
  merger.HeapStart();
  unsigned long bytes;
  while (RunT* top = merger.HeapTopRun()) {
    top->WriteWord(&bytes);
    // ties says how many runs share the key. WriteWord puts out the key with their summed counts
    // once; then each tied run adds its postings and moves on to its next key. The count is taken
    // before ReadWord replaces the entry, and the top is fetched again because the heap has
    // changed.
    for (int tied = top->ties; tied > 0; --tied, top = merger.HeapTopRun()) {
      top->WriteIndex(&bytes);
      top->ReadWord() == 1 ? merger.HeapReInsertKey() : merger.HeapDeleteLastKey();
    }
  }
  EXPECT_THAT(Entries(*output), ElementsAre("a/2:2,", "b/4:1,2,", "d/2:1,"));

  first.StartRun(0, 36, 0);
  second.StartRun(54, 18, 1);
  // Comparing has an effect: with equal keys the earlier run takes over the counts of the later
  // one. Here both stand at b, the second at 36 + 18 = 54, so first then has two ties and 2 + 2
  // occurrences.
  EXPECT_FALSE(second < first);
  EXPECT_EQ(std::tuple(first.ties, first.sums.occurrences, second.ties), std::tuple(2, 4, 1));
  // Shrinking takes 6144 down by 1024 but does not go below 4096, and growing doubles.
  EXPECT_THAT((std::array{MergeT::ShrinkBlockSize(100), MergeT::ShrinkBlockSize(6144),
                          MergeT::GrowBlockSize(1023), MergeT::GrowBlockSize(1024)}),
              ElementsAre(4096, 5120, 2046, 2048));
}

TEST(Compressor, ACutOffEntryIsAFailureAndAnEmptySessionIsNot) {
  const ScratchT scratch;
  // The two entries take 18 bytes each, so 36 is whole, while 35, 24 and 19 cut the second entry
  // at different places. With 0 there is nothing to read, and only then is the input file gone
  // afterwards.
  for (const unsigned long length : {36, 35, 24, 19, 0}) {
    const TempRunsT runs = RunsOf({"ab"});
    runs->RunFile().Truncate(length);
    IndexCompressDataInfoT info;
    info.mergedFile = &runs->RunFile();
    info.hasWords = length > 0;
    info.indexType = RecordMode;
    IndexCompressorT writer;
    long status = kOk;
    writer.CompressIndex(&info, &status);
    EXPECT_EQ(status, length % 18 == 0 ? kOk : kGeneralFailure) << length;
    EXPECT_EQ(writer.emptySession, length == 0);
    EXPECT_EQ(runs->RunFile().Exists(), length > 0);
  }
}

TEST(DebuggingAids, WriteWhatTheyAreGiven) {
  const ScratchT scratch;
  RUNCHECKER checker;
  CopyKey(checker.lastWord, AsBytes("\3fox"));
  testing::internal::CaptureStdout();
  checker.PrintError(AsBytes("out of order"));
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              testing::AllOf(HasSubstr("Last Word :fox"), HasSubstr("*  ERROR: out of order\n")));
  EXPECT_TRUE(checker.error);

  const std::filesystem::path before = std::filesystem::current_path();
  // The log is written under a fixed name into the current directory, so the test moves into its
  // scratch directory for the two calls. The second call must append, not replace.
  std::filesystem::current_path(scratch.Path());
  logmeasurements(1, 2, 3, 4, 5, 6, 7);
  logmeasurements(7, 6, 5, 4, 3, 2, 1);
  std::filesystem::current_path(before);
  EXPECT_EQ(ReadWholeFile(scratch.Path("wcomp.log")), "\n1:2:3 4,5 6,7\n7:6:5 4,3 2,1");
}

}  // namespace
