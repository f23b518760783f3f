// Which partitions are merged, and what may happen between the merge and its end.
#include <filesystem>
#include <random>

#include "manager/manager.h"
#include "manager/stored.h"
#include "support/testindex.h"

namespace {

// Checks how partitions are chosen for merging and how a merge takes effect. The policy tests ask
// a manager whose partitions are nothing but header lengths, and compare its choice with worked
// ranges and an exhaustive search. The fixture tests run on real indexes, single-file and
// distributed: a merge is first prepared and later ended, and sessions, deletions, undeletions or
// a reopening come in between. One letter for each record then shows which records were dropped,
// kept or still marked.
constexpr uint32_t kKiB = 1024, kMiB = 1024 * kKiB, kGiB = 1024 * kMiB;

using LengthsT = std::vector<uint32_t>;
using BoundsT = std::pair<int, int>;

// A manager whose partitions, of 50 records each, exist only as their lengths.
struct PretenceT : IndexManagerT {
  explicit PretenceT(const LengthsT& lengths) {
    for (const uint32_t length : lengths) {
      readers.emplace_back(NewReader(0));
      readers.back()->header.partitionEnd = length;
      readers.back()->header.partitionRecords = 50;
    }
    // Runs after the loop because it needs the record counts: with 50 in each partition, partition
    // 1 starts after record 50 and partition 2 after record 100.
    CountRecsBeforePartitions();
  }
  // This body runs before the base destructor, which therefore finds no pretended readers.
  ~PretenceT() override { readers.clear(); }

  BoundsT Choice(bool big) const {
    BoundsT bounds;
    GetOptimizationBounds(&bounds.first, &bounds.second, big);
    return bounds;
  }
  unsigned long Span(int first, int last) const {
    unsigned long length, records;
    GetPartitionSpanLength(&length, &records, first, last);
    return length;
  }

  // Tries every range against every limit.
  BoundsT ExhaustiveChoice(bool big) const {
    BoundsT best{-1, -1};
    const auto tryLimits = [&](const LengthsT& limits) {
      for (const uint32_t limit : limits) {
        for (int first = std::ssize(readers) - 1; first >= 0; --first) {
          for (int last = first; last < std::ssize(readers); ++last) {
            // Only a strictly longer range replaces the best one. Among equally long ranges the
            // smallest limit wins, and within a limit the newest partitions, since first counts
            // down.
            const bool longer = best.first < 0 || last - first > best.second - best.first;
            if (longer && Span(first, last) <= limit) best = {first, last};
          }
        }
      }
    };
    tryLimits({128 * kKiB, 256 * kKiB, 512 * kKiB, kMiB, 4 * kMiB, 16 * kMiB, 64 * kMiB});
    // The large limits serve the big choice, and also the little one when not even a single
    // partition fits in 64 MiB.
    if (big || best.first < 0) tryLimits({256 * kMiB + 20, kGiB, 2 * kGiB});
    return best;
  }
};

TEST(Policy, WorkedChoices) {
  // In the second case the four small partitions make 300 KiB, within the 512 KiB limit; the fifth
  // brings the sum past 64 MiB, so only the big choice takes it. Two of 100 MiB exceed every small
  // limit even singly, so both choices use the large ones. One of 3 GiB fits nowhere. Of 2048
  // partitions of 1 MiB, the little choice takes 64, and the big one leaves out the oldest, as all
  // would reach exactly 2 GiB.
  const struct {
    LengthsT lengths;
    BoundsT little, big;
  } cases[] = {{{kKiB}, {0, 0}, {0, 0}},
               {{60 * kKiB, 70 * kKiB, 80 * kKiB, 90 * kKiB, 100 * kMiB}, {0, 3}, {0, 4}},
               {{100 * kMiB, 100 * kMiB}, {0, 1}, {0, 1}},
               {{3 * kGiB, 3 * kGiB}, {-1, -1}, {-1, -1}},
               {LengthsT(2048, kMiB), {1984, 2047}, {1, 2047}}};
  for (const auto& [lengths, little, big] : cases) {
    const PretenceT index(lengths);
    EXPECT_EQ(index.Choice(false), little);
    EXPECT_EQ(index.Choice(true), big);
  }
  EXPECT_EQ(PretenceT({1000, 2000, 3000}).Span(0, 1), 3000u);
  // A last partition beyond the end counts as the final one: 2000 + 3000.
  EXPECT_EQ(PretenceT({1000, 2000, 3000}).Span(1, 5), 5000u);
  // The sum, 2.5 GiB, would fit in 32 bits, but the span is reported as the largest 32-bit value,
  // which exceeds every limit.
  EXPECT_EQ(PretenceT({kGiB / 4 * 5, kGiB / 4 * 5}).Span(0, 1), 0xFFFFFFFF);
}

TEST(Policy, AgreesWithTryingEveryRange) {
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    LengthsT lengths(2 + random() % 10);
    const int smallest = 14 + random() % 16;
    for (uint32_t& length : lengths) {
      // Powers of two from 2^smallest to 2^31, less one, exact or plus one, so that sums fall just
      // below, on and just above the limits.
      length = (1u << (smallest + random() % (32 - smallest))) + random() % 3 - 1;
    }
    const PretenceT index(lengths);
    for (const bool big : {false, true}) {
      ASSERT_EQ(index.Choice(big), index.ExhaustiveChoice(big)) << testing::PrintToString(lengths);
    }
  }
}

TEST(Policy, MoreThanATenthDeletedIsRewrittenAlone) {
  PretenceT index({kKiB, kKiB, kKiB});
  long status = kOk;
  // Partition 1 holds records 51 to 100 and loses five of its 50, exactly a tenth, which is not
  // enough. Records 50 and 101 belong to its neighbours and would tip the balance if its borders
  // were off by one.
  const RecordListT records = {50, 51, 60, 70, 80, 100, 101};
  index.deleter.DeleteRecordNums(records.data(), records.size(), &status);
  EXPECT_EQ(index.Choice(true), BoundsT(0, 2));
  // The sixth deletion passes the tenth. Only the big choice heeds it.
  index.deleter.DeleteRecordNum(90, &status);
  EXPECT_EQ(index.Choice(true), BoundsT(1, 1));
  EXPECT_EQ(index.Choice(false), BoundsT(0, 2));
}

class Optimization : public testing::TestWithParam<IndexCreationParamCode> {
 protected:
  // Partitions of two records, whose identifiers are "a", "b", "c" and so on.
  void Add(int partitions) {
    // The braces in the Add call evaluate their elements from left to right, which keeps the
    // letters in record order.
    const auto next = [this] { return TestRecordT("word", {nextID_++}); };
    while (partitions-- > 0) index.Add({next(), next()});
  }
  // The identifiers in order, those of deleted records in upper case; the same once reopened.
  void Expect(const std::string& expected, unsigned long partitions) {
    for (const bool reopened : {false, true}) {
      if (reopened) index.Open();
      std::string ids;
      for (unsigned long record = 1; record <= index.RecordCount(); ++record) {
        const char id = index.ID(record).at(0);
        ids += Must(ftIsRecordDeleted, index, record) ? toupper(id) : id;
      }
      EXPECT_EQ(ids, expected);
      EXPECT_EQ(index.manager->NumPartitions(), partitions);
    }
  }

  // Declared before the index, which needs it when constructed and is destroyed before it.
  ScratchT scratch;
  TestIndexT index{scratch, {.codes = {GetParam(), kParamVariableRecordID}}};

 private:
  char nextID_ = 'a';
};

INSTANTIATE_TEST_SUITE_P(Kinds, Optimization, testing::Values(kParamSingleFile, kParamDistributed));

TEST_P(Optimization, ChecksAndNothingToDo) {
  EXPECT_EQ(StatusOf(ftIndexNeedsLittleOptimization, index), kIndexEmpty);
  Add(1);
  EXPECT_TRUE(Must(ftIndexNeedsLittleOptimization, index));
  EXPECT_TRUE(Must(ftIndexNeedsBigOptimization, index));
  // With one partition the call succeeds but prepares no merge, so there is nothing to end.
  EXPECT_EQ(StatusOf(ftPerformOptimization, index, true), kOk);
  EXPECT_EQ(index.TryEndOptimization(), kGeneralFailure);
  Must(ftEndRetrievalSession, index);
  EXPECT_EQ(StatusOf(ftIndexNeedsBigOptimization, index), kNoRetrievalSession);
}

TEST_P(Optimization, TakesTheNewestPartitions) {
  Add(7);
  // Three of seven become one, leaving five. The next call shows that 0 still merges two, and the
  // last that a count beyond the number of partitions takes them all.
  index.Optimize(3);
  Expect("abcdefghijklmn", 5);
  index.Optimize(0);
  Expect("abcdefghijklmn", 4);
  index.Optimize(1000);
  Expect("abcdefghijklmn", 1);
}

TEST_P(Optimization, RangeInTheMiddleKeepsWhatFollows) {
  Add(4);
  // Deletes c, e, f and h. Partition 1, which holds c and d, is the first with more than a tenth
  // deleted, so it is rewritten alone without c. The marks of e, f and h must then move from
  // records 5, 6 and 8 to 4, 5 and 7.
  index.Delete({3, 5, 6, 8});
  index.Open();
  Must(ftPerformOptimization, index, true);
  EXPECT_EQ(index.TryEndOptimization(), kOk);
  ExpectTidyLayout(index.path);
  Expect("abdEFgH", 4);

  // Both e and f are deleted, so no merged partition results. The merge must still be ended, which
  // removes the old partition.
  EXPECT_EQ(StatusOf(ftPerformOptimization, index, true), kNothingLeft);
  EXPECT_EQ(StatusOf(ftEndOptimization, index, nullptr, 1), kOk);
  ExpectTidyLayout(index.path);
  Expect("abdgH", 3);
}

TEST_P(Optimization, EmptiedIndexStartsAnew) {
  Add(2);
  index.Delete({1, 2, 3, 4});
  index.Optimize();
  ExpectTidyLayout(index.path);
  Expect("", 0);
  Add(1);
  ExpectTidyLayout(index.path);
  Expect("ef", 1);
}

TEST_P(Optimization, ChangesBeforeTheEndAreCarriedOver) {
  Add(3);
  index.Delete({1, 2, 4});
  // Prepares the merge of c, d, e and f without the deleted d. The deletions of c and e that
  // follow come too late to drop them, so they must reappear as marks on the merged records.
  Must(ftOptimizeIndex, index, 2);
  Add(1);
  index.Delete({3, 5, 8});
  // Record 1 lies outside the merged range, so its undeletion leaves the merge valid.
  Must(ftUnDeleteRecordNum, index, 1);
  Must(ftEndRetrievalSession, index);
  EXPECT_EQ(index.TryEndOptimization(), kOk);
  Add(1);  // to partitions that are loaded without a retrieval session
  Must(ftStartRetrievalSession, index);
  Expect("aBCEfgHij", 4);
}

TEST_P(Optimization, IsDroppedByAnUndeletionOrAClose) {
  Add(2);
  index.Delete({2, 3});
  Must(ftOptimizeIndex, index, 2);
  // Record 2 was left out of the prepared partition, which can no longer stand for the old ones
  // once the record is wanted again.
  Must(ftUnDeleteRecordNum, index, 2);
  index.Delete({1});
  EXPECT_EQ(index.TryEndOptimization(), kGeneralFailure);
  EXPECT_EQ(scratch.TempFileCount(), 0);

  Must(ftOptimizeIndex, index, 2);
  index.Open();
  EXPECT_EQ(scratch.TempFileCount(), 0);
  EXPECT_EQ(index.TryEndOptimization(), kGeneralFailure);
  Expect("AbCd", 2);
}

TEST_P(Optimization, ReportsAMergedFileThatStays) {
  // Ends the optimisation while `files` and the merged partition's temporary file stay. No file can
  // be removed by the name of a directory that is not empty, even by root.
  const auto endKeeping = [&](std::vector<std::filesystem::path> files) {
    // The temporary directory holds exactly one file here, as asserted before each call, so the
    // first entry is the merged partition.
    files.push_back(std::filesystem::directory_iterator(scratch.TempDirectory())->path());
    for (const auto& file : files) {
      std::filesystem::rename(file, scratch.Path(file.filename().string() + ".kept"));
      std::filesystem::create_directories(file / "in");
    }
    const long status = index.TryEndOptimization();
    // Frees the names again for what the test does next.
    for (const auto& file : files) std::filesystem::remove_all(file);
    return status;
  };
  Add(2);
  Must(ftOptimizeIndex, index, 2);
  ASSERT_EQ(scratch.TempFileCount(), 1);
  // The status reports the leftover file although the merge itself has taken effect.
  EXPECT_EQ(endKeeping({}), kTempDeleteFailed);
  Expect("abcd", 1);
  if (GetParam() != kParamDistributed) return;

  // An old partition's file that stays is reported first, and not reported over.
  Add(1);
  Must(ftOptimizeIndex, index, 2);
  ASSERT_EQ(scratch.TempFileCount(), 1);
  EXPECT_EQ(endKeeping({scratch.Path("part2")}), kDeleteFailed);
  Expect("abcdef", 1);
}

}  // namespace
