// Whole indexes through the C interface, held against a plain model of what went into them.
#include <map>
#include <numeric>
#include <random>

#include "manager/stored.h"
#include "read/reader.h"
#include "support/testindex.h"

namespace {

// The two base header copies, 240 bytes each from 4100 and 4340, end here.
constexpr size_t kFirstPartition = 4580;

// Holds what went in, in the order it went in, so records[n - 1] is record n. The map sorts words
// by their bytes, the order that Words() must give.
struct ModelT {
  // Numbers and field marks may only follow the words of a record.
  void Add(const TestRecordsT& partition) {
    for (const TestRecordT& record : partition) {
      records.push_back(record);
      std::istringstream terms(record.text);
      unsigned long position = 0;
      // Reading stops at the first '#', so nothing behind a number field is modelled; hence the
      // rule that such parts come last. Records and positions both count from 1.
      for (std::string word; terms >> word && word[0] != '#';) {
        words[word].push_back({records.size(), ++position});
      }
    }
  }

  // What an index of that mode keeps of a word's occurrences.
  static HitListT Kept(const HitListT& all, uint32_t mode) {
    if (mode == WordMode) return all;
    HitListT kept;
    for (const TestHitT& hit : all) {
      // Hits of one record are adjacent, so comparing with the last one kept is enough.
      // Occurrences at (5,2) and (5,9) become the single hit (5,1), and in IdfMode the second one
      // raises its count.
      if (kept.empty() || kept.back().record != hit.record) {
        kept.push_back({hit.record, 1});
      } else if (mode == IdfMode) {
        ++kept.back().count;
      }
    }
    return kept;
  }

  TestRecordsT records;
  std::map<std::string, HitListT> words;
};

// The word "n16" occurs once in each of 16 records. The lengths from 60 to 260 cross, in every
// mode, the point where a list no longer fits in the dictionary.
TestRecordsT Generate(size_t count, size_t firstNumber, std::mt19937& random) {
  // The number and order of the random draws below shape the result, and
  // TheStoredFormatHasNotChanged compares it with a stored file; altering a draw breaks that
  // comparison.
  std::vector<size_t> lengths = {1, 14, 15, 16, 17, 30, 31, 32, 33, 4095, 4096, 4097};
  for (size_t length = 60; length <= 260; ++length) lengths.push_back(length);
  TestRecordsT records(count, "all");
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  for (const size_t length : lengths) {
    // The swaps shuffle just the first length places, so a word lands in exactly that many
    // different records. A length above count is skipped: a partition of one record gets only n1.
    for (size_t i = 0; i < length && length <= count; ++i) {
      std::swap(order[i], order[i + random() % (count - i)]);
      records[order[i]].text += " n" + std::to_string(length);
    }
  }
  for (TestRecordT& record : records) {
    for (size_t n = random() % 8; n > 0; --n) {
      // The divisor grows from 2 at n = 1 to 344 at n = 7, so the numbers run from 0 to 449 at
      // first and from 0 to 2 at last, and low-numbered words recur, even within a record.
      record.text += " w" + std::to_string(random() % 900 / (1 + n * n * n));
      if (random() % 4 == 0) record.text += " all";
    }
    if (random() % 100 == 0) record.text += " #size=7 <A A> <z z>";
    // Nine bytes, exactly the fixed identifier size used in record mode.
    record.id = "id" + std::to_string(1000000 + firstNumber++);
    record.data.resize(random() % 300 ? random() % 20 : 5000);
    for (char& byte : record.data) byte = static_cast<char>(random());
  }
  return records;
}

void ExpectWords(const TestIndexT& index, const ModelT& model) {
  WordListT expected;
  for (const auto& [word, all] : model.words) {
    expected.push_back({word, RecordsOf(all).size(), all.size()});
    const HitListT hits = index.WordHits(word), kept = ModelT::Kept(all, index.kind.mode);
    ASSERT_EQ(hits, kept) << word;
    ASSERT_TRUE(std::ranges::equal(hits, kept, {}, &TestHitT::count, &TestHitT::count)) << word;
  }
  ASSERT_EQ(index.Words(), expected);

  // This key sorts after all the model's words, so the walk back begins at the last one, and
  // expected is emptied from its end in step with it.
  DictionaryCursorT cursor{.reserved = 0, .key = "\1\xFF", .records = 0, .hits = 0};
  unsigned char key[sizeof cursor.key];
  unsigned long records, hits;
  for (; !expected.empty(); expected.pop_back()) {
    Must(ftPreviousKey, index, &cursor, key, &records, &hits);
    ASSERT_EQ((TestWordT{std::string(KeyText(key)), records, hits}), expected.back());
  }
  EXPECT_EQ(StatusOf(ftPreviousKey, index, &cursor, key, &records, &hits), kEndOfWordList);
}

void ExpectItems(const TestIndexT& index, const ModelT& model) {
  ASSERT_EQ(index.RecordCount(), model.records.size());
  for (unsigned long number = 1; TestRecordT record : model.records) {
    // A fixed size cuts longer data and pads shorter data with zero bytes; record is a copy, so
    // the model stays whole.
    if (index.kind.fixedDataSize) record.data.resize(index.kind.fixedDataSize);
    ASSERT_EQ(index.Data(number, 1 + number % 30), record.data) << number;
    ASSERT_EQ(index.ID(number), record.id);
    ASSERT_EQ(index.FindID(record.id), number++);
  }
}

// Seeks through the first partition's own lists, which the C interface copies out whole.
void ExpectSeeks(const TestIndexT& index, const ModelT& model, std::mt19937& random) {
  FileClassT file(index.path.c_str());
  PartitionReaderT reader(0);
  ASSERT_TRUE(file.Open(kReadFile) && file.Seek(kFirstPartition));
  long status;
  reader.ReadHeader(&file, &status);
  uint32_t longestInline = 0;
  for (const auto& [word, all] : model.words) {
    const HitListT hits = ModelT::Kept(all, index.kind.mode);
    KeyT key;
    key.Append("H" + word);
    BooleanT found;
    unsigned long records, count;
    reader.FindKey(key.Bytes(), found, records, count, &status);
    longestInline = std::max(longestInline, reader.wordInfo.inlineLength);
    const OwnedVectorT vector(reader.GetCurrentQueryVector(&status));
    for (auto at = hits.begin(); at != hits.end();) {
      ASSERT_EQ((TestHitT{vector->current->record, vector->current->position}), *at) << word;
      // Lands 1 to 30 records ahead, or now and then up to 1500, so at least one hit is passed and
      // the loop ends. lower_bound then finds the hit that the seek must reach.
      const TestHitT target{at->record + 1 + random() % (random() % 5 ? 30 : 1500),
                            index.kind.mode == WordMode ? random() % 6 : 0};
      at = std::lower_bound(at, hits.end(), target);
      vector->NextHit(target.record, target.position, &status);
      ASSERT_EQ(status, at == hits.end() ? kEndOfVector : kOk) << word;
    }
  }
  // The one-record steps in Generate bring some list close to the 200-byte inline limit; a longest
  // one below 198 would mean that lists leave the dictionary too early.
  EXPECT_GE(longestInline, 198u);
  EXPECT_LE(longestInline, 200u);
}

void ExpectReadsBack(const IndexKindT& kind) {
  ScratchT scratch;
  TestIndexT index(scratch, kind);
  ModelT model;
  std::mt19937 random(kind.mode);
  for (const size_t count : {4200, 1, 300}) {
    const TestRecordsT records = Generate(count, model.records.size(), random);
    index.Add(records);
    model.Add(records);
    // True only after the first partition, which is the one ExpectSeeks reads: the later sizes are
    // 4201 and 4501.
    if (model.records.size() == count) ExpectSeeks(index, model, random);
  }
  index.Open(/*readOnly=*/true);
  ExpectWords(index, model);
  ExpectItems(index, model);
}

// The time stamps of the base header's two copies.
std::string WithoutTimes(std::string bytes) {
  for (const size_t copy : {4100, 4340}) {
    for (const size_t field : {0, 60, 64, 236}) bytes.replace(copy + field, 4, 4, '\0');
  }
  return bytes;
}

}  // namespace

TEST(Collection, ReadsBackInRecordMode) {
  ExpectReadsBack({.mode = RecordMode, .fixedDataSize = 12, .fixedIDSize = 9});
}

TEST(Collection, ReadsBackInWordMode) {
  ExpectReadsBack({.mode = WordMode, .codes = {kParamVariableRecordData, kParamVariableRecordID}});
}

TEST(Collection, ReadsBackInIdfMode) {
  ExpectReadsBack({.mode = IdfMode,
                   .codes = {kParamVariableRecordData, kParamRecordDataPointerOffset,
                             kParamVariableRecordID, kParamRecordIDPointerLong}});
}

// stored.index was written by an earlier build. If this fails, indexes in use have become
// unreadable: mend the code, not the file.
TEST(Collection, TheStoredFormatHasNotChanged) {
  std::mt19937 random(1);
  TestRecordsT partitions[] = {Generate(40, 0, random), {{"fox #size=9 <A A>", "last", "data"}}};
  // 1400 go to each of the first three records, in front because words must precede any field
  // marks.
  for (int i = 0; i < 4200; ++i) partitions[0][i % 3].text.insert(0, "often ");
  ScratchT scratch;
  TestIndexT index(scratch, {.codes = {kParamVariableRecordData, kParamVariableRecordID}});
  ModelT model;
  for (const TestRecordsT& records : partitions) {
    index.Add(records);
    model.Add(records);
  }
  index.Delete({7});
  index.Close();
  const std::string stored = ReadWholeFile(ZARN_TEST_DIR "/read/stored.index");
  // That build left the header's end of the deleted-record block where it was before record 7
  // was deleted. Nothing reads it.
  constexpr uint32_t kBlockOfOne = 16;
  StoredT updated(ZARN_TEST_DIR "/read/stored.index");
  updated.Set(StoredT::kBlockEnd, updated[StoredT::kBlock] + kBlockOfOne);
  // EXPECT_TRUE keeps a failure from printing both binary files.
  EXPECT_TRUE(WithoutTimes(ReadWholeFile(index.path)) == WithoutTimes(updated.bytes));

  WriteWholeFile(index.path, stored);
  index.Open();
  EXPECT_EQ(index.Deleted(), RecordListT{7});
  // The model knows nothing of the deletion, so record 7 has to return before the comparison.
  Must(ftUnDeleteRecordNum, index, 7);
  ExpectWords(index, model);
  ExpectItems(index, model);
}
