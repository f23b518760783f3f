// What a session's lists hold, against a plain model.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "support/partition.h"

namespace {

constexpr uint32_t kModes[] = {RecordMode, WordMode, IdfMode};

// Every call is a hit, but what becomes a posting depends on the mode. A word at positions 2 and 6
// of record 7 gives {7, 1} in RecordMode, {7, 2} in IdfMode, and {7, 2} and {7, 6} in WordMode.
// Records must come in ascending order, since only the last posting is compared.
void AddToModel(StoredListT& list, uint32_t mode, uint32_t record, uint32_t position) {
  const bool newRecord = list.postings.empty() || list.postings.back().first != record;
  list.records += newRecord;
  ++list.hits;
  if (newRecord || mode == WordMode) {
    list.postings.emplace_back(record, mode == WordMode ? position : 1);
  } else if (mode == IdfMode) {
    ++list.postings.back().second;
  }
}

// A few common words and many rare ones, among them the kinds that shortcuts in hashing, sorting
// and merging could confuse: long shared beginnings, and bytes 0 and 255 at the end.
std::string RandomWord(std::mt19937& random) {
  // The bound is itself random, from 1 to 8192, so small numbers come up under nearly every bound
  // and large ones seldom.
  std::string word = std::to_string(random() % (1 << random() % 14));
  switch (random() % 16) {
    case 0:
      return std::string(random() % 20, 'x') + word;
    case 1:
      // The length can be 0, so callers must expect an empty word.
      return std::string(random() % 24, random() % 2 ? '\0' : '\xFF');
    case 2:
      // These words have 249 to 254 bytes, up to the longest that fits: one of 255 is refused with
      // kBadKeyLength. They differ only in their length and last byte.
      return std::string(248 + random() % 6, 'y') + static_cast<char>(random() % 3);
    default:
      return word;
  }
}

TEST(Lists, ASessionOfTwoMergePassesAgreesWithTheModel) {
  const ScratchT scratch;
  for (const uint32_t mode : kModes) {
    std::mt19937 random(mode);
    PartitionSessionT session(OptionsOf(mode, kLogWeightFlag));
    StoredListsT model;
    uint32_t record = 1, position = 0;
    int runs = 0;
    for (unsigned long used = 0; runs < 50;) {
      // Mostly short records, then one that spans runs.
      if (position > 0 && runs < 47 && random() % 2 == 0) {
        ASSERT_EQ(session.Next(), kOk);
        ++record;
        position = 0;
      }
      const std::string word = RandomWord(random);
      ASSERT_EQ(session.Word(word), kOk);
      // An empty word takes no position, so the model must not advance for it either.
      if (!word.empty()) AddToModel(model["H" + word], mode, record, ++position);
      // Disk usage changes when a run is written, so each change counts as one run. exchange gives
      // the usage before this word and stores the present one for the next round.
      runs += std::exchange(used, session.indexer.GetDiskSpaceUsage()) !=
              session.indexer.GetDiskSpaceUsage();
    }
    // Record numbers have to pass the first block of 65535 for the test to cover the change of
    // block.
    ASSERT_GT(record, 65535u);
    // Progress starts at 50 and has to arrive at the 1000 passed to EndIndexingSession.
    unsigned long progress = 50;
    session.indexer.SetFinalIndexDataFileNameAndPosition(scratch.Path().c_str(), "p");
    ASSERT_EQ(session.Call(&IndexerT::EndIndexingSession, nullptr, &progress, 1000), kOk);
    EXPECT_EQ(progress, 1000u);

    StoredPartitionT stored(scratch.Path("p"));
    EXPECT_EQ(stored.header.partitionRecords, record);
    // With equal sizes, checking every key of the model also rules out a stored key that the model
    // lacks. It has to come first, because looking up a missing key in stored.lists would add it.
    ASSERT_EQ(stored.lists.size(), model.size());
    for (const auto& [key, list] : model) ASSERT_EQ(stored.lists[key], list) << Hex(key);
  }
}

TEST(Lists, HitCountsAreExactBeyondSixteenBits) {
  const ScratchT scratch;
  // The 70000 words of the one record are all in the hits, while its count in IdfMode is stored as
  // 0xC000, or 49152.
  for (const auto& [mode, count] : {std::pair{RecordMode, 1u}, {IdfMode, 0xC000u}}) {
    PartitionSessionT session(OptionsOf(mode));
    for (int i = 0; i < 70000; ++i) session.Word("w");
    ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);
    EXPECT_EQ(StoredPartitionT(scratch.Path("p")).lists["Hw"],
              (StoredListT{1, 70000, {{1, count}}}));
  }
}

// Writes words until the session has ended a run.
void EndARun(PartitionSessionT& session) {
  // Each word is a new key of over 200 bytes, which fills the builder quickly. kWordKeepPosition
  // leaves the position alone, so callers can go on in the same record as if nothing had come
  // between.
  const unsigned long before = session.indexer.GetDiskSpaceUsage();
  for (int i = 0; session.indexer.GetDiskSpaceUsage() == before; ++i) {
    session.Word(std::string(200, '-') + std::to_string(i), kWordKeepPosition);
  }
}

TEST(Lists, SpecialWordsNeverMakeAListStepBack) {
  const ScratchT scratch;
  // Expected for once, mixed and synonym, as records, hits and postings. A key once per run names
  // record 1, the first of its block, while the others name record 2, where the words really are.
  const std::tuple<uint32_t, StoredListT, StoredListT, StoredListT> cases[] = {
      {RecordMode, {1, 2, {{1, 1}}}, {2, 2, {{2, 1}, {3, 1}}}, {1, 2, {{2, 1}}}},
      {WordMode, {1, 1, {{1, 1}}}, {2, 2, {{2, 1}, {3, 1}}}, {1, 1, {{2, 3}}}},
      {IdfMode, {1, 2, {{1, 2}}}, {2, 2, {{2, 1}, {3, 1}}}, {1, 2, {{2, 2}}}}};
  for (const auto& [mode, once, mixed, synonym] : cases) {
    PartitionSessionT session(OptionsOf(mode));
    // The empty record is reported but still counts, so that the words below belong to record 2.
    EXPECT_EQ(session.Next(), kEmptyRecord);
    session.Word("mixed");
    session.Word("once", kWordOncePerRun);
    // The repetition within a run adds nothing: once has two hits in RecordMode, one from each of
    // the two runs.
    session.Word("once", kWordOncePerRun);
    session.Word("synonym", kWordKeepPosition);
    EndARun(session);
    // Still at position 3 after the run's end, so in WordMode both calls give the same hit and
    // only one is stored.
    session.Word("synonym", kWordKeepPosition);
    session.Word("once", kWordOncePerRun);
    // As a key once per run this would name record 1, behind the record 2 that mixed already has
    // from the first run. It is left out, and the two hits are those of records 2 and 3.
    session.Word("mixed", kWordOncePerRun);
    session.Next();
    session.Word("mixed");
    ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);
    StoredListsT lists = StoredPartitionT(scratch.Path("p")).lists;
    EXPECT_EQ(lists["Honce"], once) << mode;
    EXPECT_EQ(lists["Hmixed"], mixed) << mode;
    EXPECT_EQ(lists["Hsynonym"], synonym) << mode;
  }
}

// A key given once per run names the first record of its block of 65535, whichever records of the
// block it came in. Every other key keeps its records' own numbers, also across the block's end.
TEST(Lists, AKeyOncePerRunLandsOnTheFirstRecordOfItsBlock) {
  const ScratchT scratch;
  constexpr uint32_t kRecords = 70000;
  // The marks lie on both sides of the block's end, 65535 and 65536, and each block has several,
  // of which one posting must remain.
  const std::set<uint32_t> marked = {2, 59999, 60000, 60001, 65535, 65536, 65537, kRecords};
  // One list serves all three modes: the word comes once in each record, so its count is 1, and it
  // comes first, so its position is 1 as well.
  StoredListT every{kRecords, kRecords, {}};
  for (uint32_t record = 1; record <= kRecords; ++record) every.postings.emplace_back(record, 1);
  for (const uint32_t mode : kModes) {
    PartitionSessionT session(OptionsOf(mode));
    for (uint32_t record = 1; record <= kRecords; ++record) {
      if (record > 1) session.Next();
      session.Word("every");
      if (marked.contains(record)) session.Word("once", kWordOncePerRun);
    }
    ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);
    StoredPartitionT stored(scratch.Path("p"));
    EXPECT_EQ(stored.lists["Hevery"], every) << mode;
    std::vector<uint32_t> once;
    for (const auto& [record, value] : stored.lists["Honce"].postings) once.push_back(record);
    // Only the record numbers are compared, as the hits of such a key depend on how many runs
    // there were.
    EXPECT_EQ(once, (std::vector<uint32_t>{1, 65536})) << mode;
  }
}

TEST(Lists, ARunThatEndsInsideTheLastRecordOfAFullSegment) {
  const ScratchT scratch;
  // Record 20 makes the segment end with its byte, so that the empty one behind it shows.
  for (const auto& [mode, bytes] :
       {std::pair{RecordMode, "93 15 3F FF 00"}, {IdfMode, "97 0A 8B FF FF FF C0"}}) {
    PartitionSessionT session(OptionsOf(mode));
    for (uint32_t record = 1; record < 20; ++record, session.Next()) {
      if (record < 15) session.Word("w");
    }
    session.Word("w");
    EndARun(session);
    // The new run starts with record 20 again, which must add to that record instead of opening a
    // second posting: 14 + 2 gives the 16 hits.
    session.Word("w");
    ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);
    StoredPartitionT stored(scratch.Path("p"));
    EXPECT_EQ(Hex(stored.inlineBytes["Hw"]), bytes);
    EXPECT_EQ(stored.lists["Hw"].hits, 16u);
  }
}

TEST(Lists, KeysAndPositionsOfEveryKind) {
  const ScratchT scratch;
  PartitionSessionT session(OptionsOf(WordMode));
  // The ID is given without a type byte and stored with m before it, while the typed word below
  // brings its own H.
  WordTypeT id = WordOf("id");
  EXPECT_EQ(session.Call(&IndexerT::IndexRecordID, &id), kOk);
  const WordTypeT typed = WordOf("Htyped");
  session.Call(&IndexerT::IndexWord, &typed);
  session.Field("title");
  session.Bytes(&IndexerT::IndexNumber, "price", 17);
  session.Bytes(&IndexerT::EndField, "title");

  // An empty word takes no position, with its type byte or without.
  const WordTypeT empty{}, emptyWord = WordOf("H");
  WordTypeT longID = WordOf(std::string(121, 'i'));
  EXPECT_EQ(session.Word(""), kOk);
  EXPECT_EQ(session.Call(&IndexerT::IndexWord, &empty), kOk);
  EXPECT_EQ(session.Call(&IndexerT::IndexWord, &emptyWord), kOk);
  // A field name that is too long is accepted but neither stored nor given a position, whereas an
  // ID of the same length is refused.
  EXPECT_EQ(session.Field(std::string(121, 'f')), kOk);
  EXPECT_EQ(session.Call(&IndexerT::IndexRecordID, &longID), kBadKeyLength);
  EXPECT_EQ(session.Word(std::string(255, 'w')), kBadKeyLength);
  EXPECT_EQ(session.Bytes(&IndexerT::IndexNumber, std::string(240, 'n'), 1), kBadKeyLength);
  // One more than a 32-bit number can hold; UINT32_MAX below is accepted.
  EXPECT_EQ(session.Bytes(&IndexerT::IndexNumber, "n", 1ul << 32), kBadParameter);
  // The refused calls before this took no position, so the number follows the end of title at 5
  // and gets 6. Its name of 239 bytes is the longest accepted, one less than the name refused
  // above.
  EXPECT_EQ(session.Bytes(&IndexerT::IndexNumber, std::string(239, 'n'), UINT32_MAX), kOk);
  const unsigned char* const key = AsBytes("NownN:1,5");
  // The second pointer marks where the part N:1,5 begins within the key. The key shares position 6
  // with the number before it.
  session.Call(&IndexerT::IndexNumberInfo, key, key + 4);
  ASSERT_EQ(session.EndAt(scratch.Path("p")), kOk);

  StoredListsT lists = StoredPartitionT(scratch.Path("p")).lists;
  // Four single keys, mid, Htyped, title and NownN:1,5, and sixteen for each of the two numbers
  // accepted.
  EXPECT_EQ(lists.size(), 4u + 2 * 16);
  const std::pair<std::string, PostingsT> expected[] = {
      {"mid", {{1, 1}}},
      {"Htyped", {{1, 2}}},
      {"title", {{1, 3}, {1, 5}}},
      {"NpriceN:1,17", {{1, 4}}},
      {"NpriceN:3,17", {{1, 4}}},
      {"NpriceN:16,1", {{1, 4}}},
      {"N" + std::string(239, 'n') + "N:16,3221225473", {{1, 6}}},
      {"NownN:1,5", {{1, 6}}}};
  for (const auto& [text, postings] : expected) EXPECT_EQ(lists[text].postings, postings) << text;
}

}  // namespace
