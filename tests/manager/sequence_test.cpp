// Random sessions, deletions, optimisations and reopenings, against a list of the records.
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "manager/manager.h"
#include "manager/stored.h"
#include "support/testindex.h"

namespace {

// Drives an index through random steps and mirrors each in a model: a list of partitions, each a
// list of records. After every step the words, two queries and the stored records are compared
// with it. Record numbers are not kept but follow from the order of the model, so dropping records
// from it renumbers the rest as a merge should. The index kinds cover the three modes, both
// layouts, and fixed and variable record data and identifiers.
constexpr int kSteps = 120;
constexpr unsigned kVocabulary = 30;

struct ModelRecordT {
  std::vector<std::string> words;
  std::string id;
  std::string data;
  bool deleted = false;
  bool dropped = false;  // by the merge that has yet to be ended
};
using ModelPartitionT = std::vector<ModelRecordT>;

class Sequence : public testing::TestWithParam<IndexKindT> {
 protected:
  // The argument must not be zero, so callers first rule out an empty list.
  unsigned Below(size_t n) { return random_() % n; }

  // Every record in order, so that record n is at n - 1.
  std::vector<ModelRecordT*> Records() {
    std::vector<ModelRecordT*> records;
    for (ModelPartitionT& partition : model_) {
      for (ModelRecordT& record : partition) records.push_back(&record);
    }
    return records;
  }

  void AddSession() {
    TestRecordsT records;
    // Three sessions in four have one to four records, the others up to 40.
    for (ModelRecordT& record : model_.emplace_back(1 + Below(Below(4) ? 4 : 40))) {
      std::string text;
      record.words.resize(Below(12));
      for (std::string& word : record.words) {
        // The range is itself random, from 1 to 30, which makes low numbers far more frequent: w0
        // turns up often, w29 hardly ever.
        word = "w" + std::to_string(Below(1 + Below(kVocabulary)));
        text += word + " ";
      }
      record.id = "id" + std::to_string(nextID_++);
      // Mostly under 20 bytes, perhaps none, but up to 2999 in one record of eight.
      record.data.resize(Below(Below(8) ? 20 : 3000));
      for (char& byte : record.data) byte = static_cast<char>(random_());
      records.push_back({text, record.id, record.data});
    }
    index_.Add(records);
  }

  // A run of records, so that whole partitions are sometimes deleted.
  void Mark(bool deleted) {
    const auto records = Records();
    if (records.empty()) return;
    const size_t first = Below(records.size());
    // Cut short at the last record. The run may include records that are already in the wanted
    // state.
    RecordListT numbers(std::min<size_t>(1 + Below(10), records.size() - first));
    std::iota(numbers.begin(), numbers.end(), first + 1);
    for (const unsigned long number : numbers) records[number - 1]->deleted = deleted;
    Must(deleted ? ftDeleteRecordNums : ftUnDeleteRecordNums, index_, numbers.data(),
         numbers.size());
  }

  void Optimize() {
    const int partitions = std::ssize(model_);
    if (partitions < 2) return;
    // The newest partitions from first on, at least two of them, as first is at most partitions -
    // 2.
    int first = Below(partitions - 1), last = partitions - 1;
    if (Below(2)) {
      Must(ftOptimizeIndex, index_, partitions - first);
    } else {
      // Asked before the merge is performed, since the model must know which range the index is
      // about to choose.
      index_.manager->GetOptimizationBounds(&first, &last, true);
      Must(ftPerformOptimization, index_, true);
    }
    // Sets the flag on every record, which also clears what an abandoned merge left. Records added
    // below start with it unset, and new partitions go to the end, so first and last stay valid.
    for (int i = 0; i < partitions; ++i) {
      for (ModelRecordT& record : model_[i])
        record.dropped = record.deleted && i >= first && i <= last;
    }
    if (Below(3) == 0) AddSession();
    // Half of these calls undelete, and may thereby revive a record that the merge has dropped.
    if (Below(3) == 0) Mark(Below(2));
    EndOptimization(first, last);
  }

  void EndOptimization(int first, int last) {
    const auto records = Records();
    // A record that was dropped but is no longer deleted invalidates the whole merge. The index
    // must refuse to end it, and the model keeps its partitions.
    const bool revived = std::any_of(records.begin(), records.end(), [](auto* record) {
      return record->dropped && !record->deleted;
    });
    ASSERT_EQ(index_.TryEndOptimization(), revived ? kGeneralFailure : kOk);
    if (revived) return;
    ModelPartitionT merged;
    for (int i = first; i <= last; ++i)
      merged.insert(merged.end(), model_[i].begin(), model_[i].end());
    // Records deleted since the merge was prepared stay, still marked, because only dropped ones
    // are missing from the merged partition.
    std::erase_if(merged, [](const ModelRecordT& record) { return record.dropped; });
    // The erasure returns the place after the removed range, so the merged partition takes their
    // position. With partitions 1 to 3 of five merged, three remain, or two if no record was left.
    const auto place = model_.erase(model_.begin() + first, model_.begin() + last + 1);
    if (!merged.empty()) model_.insert(place, merged);
    ExpectTidyLayout(index_.path);
  }

  void CheckWords() {
    std::map<std::string, HitListT> occurrences;
    const auto records = Records();
    for (unsigned long number = 1; number <= records.size(); ++number) {
      // Positions count from 1 within each record.
      unsigned long position = 0;
      for (const std::string& word : records[number - 1]->words) {
        // Deleted records count too: their words stay in the lists until a merge drops them.
        occurrences[word].push_back({number, ++position});
      }
    }
    WordListT words = index_.Words();
    // Checked first so that the walk below cannot run past the end of the listed words.
    ASSERT_EQ(words.size(), occurrences.size());
    auto listed = words.begin();
    // The map is in byte order, w1 before w10 before w2, and the index must list its words
    // likewise.
    for (const auto& [word, hits] : occurrences) {
      RecordListT holders = RecordsOf(hits);
      ASSERT_EQ(listed->text, word);
      ASSERT_EQ(listed->records, holders.size()) << word;
      ASSERT_EQ(RecordsOf(index_.WordHits(word)), holders) << word;
      // Hit counts and positions are compared in this mode alone; in the others only the records
      // are.
      if (GetParam().mode == WordMode) {
        ASSERT_EQ(listed->hits, hits.size()) << word;
        ASSERT_EQ(index_.WordHits(word), hits) << word;
      }
      ++listed;
    }
  }

  void CheckQueries() {
    if (model_.empty()) return;
    // The two words always differ, one from w0 to w3 and the other from w4 to w11, so a record
    // holds none, one or both.
    const std::string a = "w" + std::to_string(Below(4)), b = "w" + std::to_string(4 + Below(8));
    RecordListT both, either;
    unsigned long number = 0;
    for (const ModelRecordT* record : Records()) {
      const std::set words(record->words.begin(), record->words.end());
      // Unlike the word lists, query results leave deleted records out.
      const size_t held = record->deleted ? 0 : words.count(a) + words.count(b);
      ++number;
      if (held == 2) both.push_back(number);
      if (held >= 1) either.push_back(number);
    }
    ASSERT_EQ(index_.Records(a + " & " + b), both);
    ASSERT_EQ(index_.Records(a + " | " + b), either);
  }

  void CheckRecords() {
    const IndexKindT& kind = GetParam();
    const auto stored = [](std::string item, size_t fixedSize) {
      // An item of fixed size is cut or filled up with zero bytes. At size 5, "id7" gains two of
      // them and "id1234" loses its last digit.
      if (fixedSize) item.resize(fixedSize);
      return item;
    };
    RecordListT deleted;
    unsigned long number = 0;
    for (const ModelRecordT* record : Records()) {
      ++number;
      if (record->deleted) deleted.push_back(number);
      // Identifiers are unique and must be found in full even where they are stored cut or not at
      // all. A deleted record yields 0.
      ASSERT_EQ(index_.FindID(record->id), record->deleted ? 0 : number);
      if (kind.StoresIDs()) {
        ASSERT_EQ(index_.ID(number), stored(record->id, kind.fixedIDSize));
      }
      if (kind.StoresData()) {
        ASSERT_EQ(index_.Data(number), stored(record->data, kind.fixedDataSize));
      }
    }
    ASSERT_EQ(index_.RecordCount(), number);
    unsigned long highest = 0;
    Must(ftHighestRecordNumberInIndex, index_, &highest);
    ASSERT_EQ(highest, number);
    ASSERT_EQ(index_.Deleted(), deleted);
    ASSERT_EQ(index_.manager->NumPartitions(), model_.size());
  }

  void TakeStep() {
    // Of ten steps on average, three add a session, three delete, one undeletes, two optimise and
    // one reopens.
    const unsigned choice = Below(10);
    if (choice < 3) return AddSession();
    if (choice < 7) return Mark(choice < 6);
    if (choice < 9) return Optimize();
    index_.Open();
  }

 private:
  ScratchT scratch_;
  TestIndexT index_{scratch_, GetParam()};
  std::vector<ModelPartitionT> model_;
  // A fixed seed for each kind makes a failing sequence repeatable.
  std::mt19937 random_{GetParam().mode * 10 + GetParam().codes.size()};
  int nextID_ = 0;
};

TEST_P(Sequence, AgreesWithTheModelAfterEveryStep) {
  // A failed assertion leaves only the helper it is in, so the loop itself has to stop at the
  // first failure.
  for (int step = 0; step < kSteps && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    TakeStep();
    CheckWords();
    CheckQueries();
    CheckRecords();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Sequence,
    testing::Values(IndexKindT{RecordMode},
                    IndexKindT{WordMode, {kParamVariableRecordData, kParamVariableRecordID}},
                    IndexKindT{IdfMode, {kParamLogWeight}, 1500, 8},
                    IndexKindT{RecordMode, {kParamDistributed, kParamVariableRecordID}, 5},
                    IndexKindT{WordMode, {kParamDistributed}, 0, 3},
                    IndexKindT{
                        IdfMode,
                        {kParamDistributed, kParamVariableRecordData, kParamRecordDataPointerOffset,
                         kParamVariableRecordID, kParamRecordIDPointerLong}}));

}  // namespace
