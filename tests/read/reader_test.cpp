/*
 * Exercises PartitionReaderT on its own. Build writes an index, lifts its single partition out as
 * bytes and trims them to the end that the header states; Open puts such bytes, whole or damaged,
 * into a fresh file and reader. Find sets the place in the dictionary that Word reads or moves
 * from. The reader, the counts and status carry over from one helper to the next, so the order of
 * calls within a test matters.
 */
#include "read/reader.h"

#include <optional>

#include "read/decompressor.h"
#include "support/testindex.h"

namespace {

constexpr size_t kFirstPartition = 4580;
// The partition does not start at offset 0, so an offset counted from the start of the file would
// go wrong.
constexpr size_t kLeadIn = 3;

// One partition of an index, copied into a file of its own where it can be damaged.
class Reader : public testing::Test {
 protected:
  void Build(const TestRecordsT& records,
             IndexKindT kind = {.codes = {kParamVariableRecordData, kParamVariableRecordID}}) {
    TestIndexT index(scratch, kind);
    index.Add(records);
    partition = ReadWholeFile(index.path).substr(kFirstPartition);
    ASSERT_EQ(Open(partition), kOk);
    // Bytes past partitionEnd go, so that cutting one more byte off later is a real loss.
    partition.resize(reader->header.partitionEnd);
  }
  long Open(const std::string& bytes) {
    reader.emplace(1);
    file.Delete();
    EXPECT_TRUE(file.Open(kCreateFile) && file.Seek(kLeadIn) &&
                file.Write(bytes.data(), bytes.size()) && file.Seek(kLeadIn));
    reader->OpenPartition(&file, &status);
    return status;
  }

  bool Find(std::string_view text) {
    KeyT sought;
    sought.Append(text);
    BooleanT found = false;
    // The assignment clears an earlier failure before the call and yields status itself, whose
    // address is passed.
    reader->FindKey(sought.Bytes(), found, records, hits, &(status = kOk));
    return found;
  }
  // The word that a dictionary operation gives, or else its status.
  std::string Word(decltype(&PartitionReaderT::NextKey) operation) {
    (*reader.*operation)(key, records, hits, &(status = kOk));
    return status == kOk ? std::string(KeyText(key)) : std::to_string(status);
  }
  void ReadEverything();

  ScratchT scratch;
  FileClassT file{scratch.Path("partition").c_str()};
  std::optional<PartitionReaderT> reader;
  std::string partition;
  unsigned char key[kKeyBufferSize];
  unsigned long length = 0, records = 0, hits = 0;
  long status = kOk;
};

constexpr auto kCurrent = &PartitionReaderT::CurrentKey;
constexpr auto kNext = &PartitionReaderT::NextKey;
constexpr auto kPrevious = &PartitionReaderT::PreviousKey;

TestRecordsT Animals() {
  return {{"<A ant bee bee A> #legs=6", "first", "0123456789"}, {"bee cat", "second", ""}};
}

// Whatever it is told, as long as no hit lies outside the partition.
void Reader::ReadEverything() {
  const uint32_t count = reader->header.partitionRecords;
  // Walks keys of all types from number 1. The record of each hit must stay within the count in
  // the header, which may itself be damaged.
  for (bool more = reader->FindNthKey(key, length, 1); more;
       more = reader->NextKeyOfAnyType(&status)) {
    const OwnedVectorT vector(reader->GetCurrentQueryVector(&status));
    for (; status == kOk; vector->NextHit(&status)) ASSERT_LE(vector->current->record, count);
  }
  Find("Hbee");
  const std::unique_ptr<IndexDecompressorT> weights(reader->GetTermCounts(&status));
  for (const uint32_t record : {1u, count / 2, count}) {
    ZarnDataCursorT cursor;
    float weight;
    reader->ReadRecordInfo(key, sizeof key, &length, record, &cursor, &status);
    ASSERT_LE(cursor.total, partition.size());
    reader->ReadRecordID(key, sizeof key, &length, record, &status);
    if (weights) weights->NextDocWeight(&weight, &length, record);
  }
}

}  // namespace

TEST_F(Reader, TheWalkKeepsToTheWords) {
  Build(Animals());
  // No key has been found yet, so there is nowhere to walk from.
  for (auto operation : {kCurrent, kNext, kPrevious}) EXPECT_EQ(Word(operation), "-15");
  // The search misses but leaves the reader at the next key in order, bee, where the walk begins.
  EXPECT_FALSE(Find("Hb"));
  EXPECT_EQ(Word(kCurrent), "bee");
  EXPECT_EQ(std::pair(records, hits), std::pair(2ul, 3ul));
  EXPECT_EQ(Word(kNext), "cat");
  // cat is the last word, though not the last key: the identifiers sort behind it under m.
  EXPECT_EQ(Word(kNext), "-16");
  EXPECT_TRUE(Find("Hbee"));
  EXPECT_EQ(Word(kPrevious), "ant");
  EXPECT_EQ(Word(kPrevious), "-16");

  ASSERT_TRUE(reader->ProcessWildCardPattern(AsBytes("H*t"), 3));
  std::string matches;
  for (reader->GetFirstWildCardMatch(nullptr, key, length, &status); status == kFound;
       reader->GetNextWildCardMatch(nullptr, key, length, &status)) {
    matches += AsText(key, length);
  }
  EXPECT_EQ(matches, "HantHcat");
  EXPECT_EQ(status, kNotFound);
}

TEST_F(Reader, KeysOfAnyTypeAreReachedByNumber) {
  Build(Animals());
  EXPECT_EQ(reader->FindNthKey(key, length, reader->header.wordCount + 1), 0);
  ASSERT_EQ(reader->FindNthKey(key, length, reader->header.wordCount), kFound);
  // The last key is the identifier of record 2 behind its type letter m.
  EXPECT_EQ(KeyText(key), "msecond");
  EXPECT_FALSE(reader->IsOnDisk());
  const OwnedVectorT vector(reader->GetCurrentQueryVector(&status));
  EXPECT_EQ(vector->current->record, 2u);

  PartitionReaderT later(2);
  ASSERT_TRUE(file.Seek(kLeadIn));
  later.ReadHeader(&file, &status);
  // On equal keys the reader built with the lower number comes first; further down, the key
  // decides before the number does.
  ASSERT_EQ(later.FindNthKey(key, length, later.header.wordCount), kFound);
  EXPECT_TRUE(*reader < later && later > *reader);
  ASSERT_EQ(later.FindNthKey(key, length, 1), kFound);
  EXPECT_TRUE(later < *reader && !(later > *reader));
}

TEST_F(Reader, EachRecordHasItsWordCountAndWeight) {
  TestRecordsT texts;
  for (std::string text; texts.size() < 40;) {
    // Record n holds the n words from w0 to w(n-1), since size() is read before the record is
    // added.
    texts.emplace_back(text += " w" + std::to_string(texts.size()));
  }
  Build(texts, {.codes = {kParamLogWeight}});
  const std::unique_ptr<IndexDecompressorT> weights(reader->GetTermCounts(&status));
  float lighter = 0, weight;
  for (const unsigned long record : {1, 16, 17, 40}) {
    ASSERT_EQ(weights->NextDocWeight(&weight, &length, record), kDelivered);
    EXPECT_EQ(length, record);
    EXPECT_GT(weight, std::exchange(lighter, weight));
  }
  // Record 40 is the heaviest, so its weight should be the header's maximum, within 2 percent.
  EXPECT_NEAR(weight / reader->header.maximumDocWeight, 1, 0.02);
}

TEST_F(Reader, StoredItemsComeInPiecesThatFitTheBuffer) {
  Build(Animals());
  std::vector<unsigned char> piece(4);
  ZarnDataCursorT cursor;
  reader->ReadRecordInfo(piece.data(), 4, &length, 1, &cursor, &status);
  // The second 89 shows that reading on past the end leaves the buffer and length as they were.
  for (const std::string_view expected : {"0123", "4567", "89", "89"}) {
    EXPECT_EQ(AsText(piece.data(), length), expected);
    EXPECT_EQ(cursor.end, expected == "89");
    reader->ReadMoreRecordInfo(piece.data(), 4, &length, &cursor, &status);
  }
  reader->ReadRecordID(piece.data(), 4, &length, 2, &status);
  EXPECT_EQ(AsText(piece.data(), length), "seco");
  // Of these just record 2 exists, with empty data, so it alone sets end. The last number would be
  // record 1 if cut to 32 bits.
  for (const unsigned long record : {0ul, 2ul, 3ul, (1ul << 32) + 1}) {
    reader->ReadRecordInfo(piece.data(), 4, &length, record, &cursor, &status);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(cursor.end, record == 2);
  }
  EXPECT_EQ(status, kOk);

  const uint32_t start = reader->header.recordDataStart;
  // In turn: a position before the data, a total of 11 where 10 bytes are stored, 5 delivered out
  // of 4, and a sum that wraps round to start + 3.
  for (auto [position, total, delivered] :
       {std::tuple{0u, 4u, 0u}, {start, 11, 0}, {start, 4, 5}, {UINT32_MAX, start + 4, 0}}) {
    cursor = {0, 1, position, total, delivered, 0};
    reader->ReadMoreRecordInfo(piece.data(), 4, &length, &cursor, &(status = kOk));
    EXPECT_EQ(status, kReadFailed) << position << " " << total;
  }
}

TEST_F(Reader, APartitionThatIsCutShortIsRefused) {
  Build(Animals());
  EXPECT_EQ(Open(partition.substr(0, kPartitionHeaderSize - 1)), kReadFailed);
  EXPECT_EQ(Open(partition.substr(0, partition.size() - 1)), kNotAnIndex);
}

TEST_F(Reader, DamageNeverLeadsOutsideThePartition) {
  TestRecordsT texts = Animals();
  texts.insert(texts.end(), 150, {"bee ant bee", "id", "data"});
  Build(texts);
  int refused = 0;
  for (size_t i = 0; i < partition.size(); i += i < kPartitionHeaderSize ? 1 : 3) {
    const bool padding = i >= kPartitionHeaderSize && partition.substr(i, 8) == std::string(8, 0);
    if (padding) continue;
    std::string damaged = partition;
    // Odd offsets have all bits flipped; even ones a single bit, which cycles: offset 4 flips bit
    // 2, offset 16 bit 0 again.
    damaged[i] ^= i % 2 ? 0xFF : 1 << i / 2 % 8;
    SCOPED_TRACE(i);
    if (Open(damaged) == kOk) ReadEverything();
    refused += status < 0;
  }
  EXPECT_GT(refused, 0);
}
