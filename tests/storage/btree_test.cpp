/*
 * Tests a tree of sorted keys with short data, written once in key order and then searched and
 * walked in both directions. A sorted map serves both as the source of the insertions and as the
 * model for every answer. The writer collects its pages apart from the target file, then reserves
 * a header there, copies the pages behind it and goes back to fill the header in. Some tests pin
 * down the exact bytes of headers and pages, and others damage the file and require an error or
 * keys still in order.
 */
#include <map>
#include <optional>
#include <random>

#include "storage/helpers.h"
#include "storage/readtree.h"
#include "storage/writetre.h"

namespace {

using Entries = std::map<std::string, std::string>;
using Entry = Entries::value_type;

constexpr size_t kSmallPage = 1024;

class BTree : public FileFixtureT {
 protected:
  // Gives the file's bytes.
  std::string Write(const Entries& entries, size_t pageSize, std::string_view leadIn = "") {
    OpenWith(leadIn);
    WriteBTreeT writer;
    EXPECT_TRUE(writer.StartSession() && writer.StartInsertions(pageSize));
    // The map sorts its keys by unsigned bytes, with a prefix before the longer key, and gives
    // them in the rising order that Insert insists on.
    for (const auto& [key, data] : entries) {
      EXPECT_TRUE(writer.Insert(Key(key).Bytes(), AsBytes(data.data()), data.size()));
    }
    // The tree goes behind whatever the file already holds, hence the move to its end before the
    // blank header is written.
    EXPECT_TRUE(writer.EndInsertions() && writer.EndSession() && file.SeekEnd());
    EXPECT_TRUE(writer.WriteBlankHeader(&file) && writer.CopyDataToDataFile());
    EXPECT_TRUE(writer.WriteFullHeader());
    // Filling in the header leaves the file just behind the header, not at the end of the tree.
    EXPECT_EQ(file.GetPosition(), leadIn.size() + kBTreeHeaderSize);
    EXPECT_EQ(scratch.TempFileCount(), 0);
    return Stored();
  }

  // Makes a new reader each time, so nothing read from an earlier file remains. The file must
  // stand at the header before it is read.
  bool Load(size_t position = 0) {
    tree.emplace(20);
    return file.Seek(position) && tree->ReadHeader(&file) && tree->FastLoadTreeInfo();
  }
  int Find(std::string_view key) { return tree->FindKey(&cursor, Key(key).Bytes()); }
  Entry Current() const { return Entry(KeyText(cursor.Key()), KeyText(cursor.Data())); }

  std::optional<ReadBTreeT> tree;
  ReadBTreeCursorT cursor;
};

// Few letters make for shared prefixes, and the long keys for a tall tree.
std::string RandomKey(std::mt19937& random) {
  std::string key(1 + random() % (random() % 3 ? 255 : 9), 0);
  // Zero and 0xFF are among the bytes, so a comparison that stopped at zero or took bytes as
  // signed would give the wrong order.
  for (char& byte : key) byte = "\0ab\xFF"[random() % 4];
  return key;
}

Entries RandomEntries(size_t count, std::mt19937& random) {
  Entries entries;
  while (entries.size() < count) entries[RandomKey(random)] = RandomKey(random).substr(1);
  return entries;
}

}  // namespace

TEST_F(BTree, KnownBytes) {
  const std::string bytes = Write({{"Hab", "x"}, {"Habc", ""}, {"Hb", "yz"}}, 4096);
  // A header of 40 bytes, one leaf, one interior page, and two bytes for the number of keys on the
  // single leaf.
  ASSERT_EQ(bytes.size(), 40u + 2 * 4096 + 2);
  EXPECT_EQ(Hex(bytes.substr(0, 40)),
            "05 C7 A3 E0 00 00 00 00 00 00 00 28 00 00 00 00 00 00 20 00 "
            "00 00 00 01 00 00 00 01 00 00 10 00 00 00 00 01 00 00 00 03");
  // A leaf starts with a mark. The first key is given whole, as 03 and Hab, then its data as 01
  // and x. Later keys give their length, the number of bytes shared with the key before, and the
  // rest: Habc is 04 03 63. A zero length ends the page.
  EXPECT_EQ(Hex(bytes.substr(40, 18)), "01 03 48 61 62 01 78 04 03 63 00 02 01 62 02 79 7A 00");
  EXPECT_EQ(Hex(bytes.substr(40 + 4096, 10)), "00 03 48 61 62 00 00 00 00 00");
  EXPECT_EQ(Hex(bytes.substr(40 + 2 * 4096)), "00 03");
}

TEST_F(BTree, APageCanBeFilledToItsLastByte) {
  Entries entries;
  for (const char* key : {"k1", "k2", "k3", "k4"}) entries[key] = std::string(252, 'd');
  // The mark takes 1 byte, the first three keys 256 each with their data, and k4 one less, so the
  // leaf holds exactly 1024 bytes and has no room for the closing zero.
  entries["k4"].pop_back();
  entries["k5"] = "";
  const std::string bytes = Write(entries, kSmallPage);
  // The mark of a later leaf is one more than the number of bytes its first key shares with the
  // last key before it. Here k4 and k5 share one, so the mark is 02, though k5 itself is still
  // given whole.
  EXPECT_EQ(Hex(bytes.substr(40 + kSmallPage - 1, 7)), "64 02 02 6B 35 00 00");
  // An interior page holds the first key of each leaf with the number of that leaf, lowest byte
  // first, unlike the numbers in the header.
  EXPECT_EQ(Hex(bytes.substr(40 + 2 * kSmallPage, 16)),
            "00 02 6B 31 00 00 00 00 02 01 35 01 00 00 00 00");
  EXPECT_EQ(Hex(bytes.substr(40 + 3 * kSmallPage)), "00 04 00 01");

  ASSERT_TRUE(Load());
  EXPECT_EQ(Find("k4"), kExactKey);
  // This step leaves a page without a closing zero, so the reader has to notice the end of the
  // page itself.
  EXPECT_EQ(tree->NextKey(&cursor), kTreeOk);
  EXPECT_EQ(Current(), Entry("k5", ""));
}

TEST_F(BTree, AnInteriorPageNotesWhatItSharesUnlessTheOneBeforeIsFull) {
  // Two of these keys go on a leaf and four on an interior page, which the longer ones fill.
  for (auto [length, mark] : {std::pair{252, 5}, {253, 1}}) {
    Entries entries;
    for (char c = 'a'; c < 'k'; ++c) {
      entries["same" + std::string(length - 4, c)] = std::string(255, 'd');
    }
    const std::string bytes = Write(entries, kSmallPage);
    std::vector<int> marks;
    // The key counts behind the last page make the file longer than its pages, so the strict
    // comparison still takes in the last page and leaves the counts out.
    for (size_t at = 40; at + kSmallPage < bytes.size(); at += kSmallPage)
      marks.push_back(bytes[at]);
    // Five leaves come first, then two interior pages and the root. The keys share the four
    // letters of "same", hence the mark 5.
    EXPECT_EQ(marks, (std::vector{1, 5, 5, 5, 5, 0, mark, 0}));
  }
}

TEST_F(BTree, ATreeWithoutKeys) {
  const std::string bytes = Write({}, 4096);
  EXPECT_EQ(Hex(bytes.substr(12)),
            "00 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 10 00 00 00 00 01 00 00 00 00");
  OpenWith("");
  WriteBTreeT unused;
  ASSERT_TRUE(unused.WriteBlankHeader(&file) && unused.CopyDataToDataFile() &&
              unused.WriteFullHeader());
  // A writer that never started its insertions leaves the same header as one that started with
  // pages of 4096 bytes and got no keys.
  EXPECT_EQ(Stored(), bytes);

  ASSERT_TRUE(Load());
  EXPECT_TRUE(tree->IsEmpty() && tree->FitsBefore(40));
  EXPECT_EQ(Find("a"), kNextGreaterKey);
  EXPECT_FALSE(tree->GetNthKey(&cursor, 1));
}

TEST_F(BTree, TheWriterRefusesWhatCouldNotBeReadBack) {
  WriteBTreeT writer;
  const unsigned char data[256] = {};
  EXPECT_FALSE(writer.Insert(Key("a").Bytes(), data, 1));
  EXPECT_FALSE(writer.StartInsertions(2000));
  ASSERT_TRUE(writer.StartInsertions(4096) && writer.Insert(Key("bb").Bytes(), data, 255));
  // Keys must be longer than zero bytes and rise strictly, so the last key again, its prefix and
  // its lower neighbour are all refused.
  for (const char* key : {"", "b", "bb", "ba"}) {
    EXPECT_FALSE(writer.Insert(Key(key).Bytes(), data, 1)) << key;
  }
  // The length of the data is stored in one byte, which ends at 255.
  EXPECT_FALSE(writer.Insert(Key("c").Bytes(), data, 256));
}

TEST_F(BTree, SeveralLevelsAgreeWithAMap) {
  std::mt19937 random(4);
  const Entries entries = RandomEntries(3000, random);
  const std::string bytes = Write(entries, kSmallPage, "lead-in");
  ASSERT_GE(LoadBigEndian<uint32_t>(AsBytes(&bytes[7 + 32])), 3u) << "levels";
  ASSERT_TRUE(Load(7));
  EXPECT_EQ(tree->KeyCount(), entries.size());
  EXPECT_TRUE(tree->FitsBefore(bytes.size()));
  EXPECT_FALSE(tree->FitsBefore(bytes.size() - 1));

  size_t n = 0;
  for (const Entry& entry : entries) {
    ASSERT_TRUE(tree->GetNthKey(&cursor, ++n));
    ASSERT_EQ(Current(), entry);
    // Besides the key itself and a random one, these are near neighbours: one byte longer, or with
    // the last byte replaced if the key has 255, and one byte shorter, which may be empty.
    for (const std::string& key : {entry.first, RandomKey(random), entry.first.substr(0, 254) + 'a',
                                   entry.first.substr(0, entry.first.size() - 1)}) {
      const auto bound = entries.lower_bound(key);
      ASSERT_EQ(Find(key), entries.contains(key) ? kExactKey : kNextGreaterKey);
      // A search beyond the last key still reports the next greater key but leaves the cursor on
      // the last one.
      const auto found = bound == entries.end() ? std::prev(bound) : bound;
      ASSERT_EQ(Current(), *found);
      ASSERT_EQ(tree->PreviousKey(&cursor), found == entries.begin() ? kStartOfTree : kTreeOk);
      // Stepping back from the first key fails and leaves the cursor where it was.
      ASSERT_EQ(Current(), *std::prev(found, found != entries.begin()));
    }
  }
  EXPECT_FALSE(tree->GetNthKey(&cursor, 0) || tree->GetNthKey(&cursor, n + 1));

  // No key of up to 255 bytes sorts behind this one, so the cursor lands on the last entry. From
  // there n counts down to 0 on the way back and up again on the way forward.
  ASSERT_EQ(Find(std::string(255, '\xFF')), kNextGreaterKey);
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    ASSERT_EQ(Current(), *entry);
    ASSERT_EQ(tree->PreviousKey(&cursor), --n > 0 ? kTreeOk : kStartOfTree);
  }
  for (const Entry& entry : entries) {
    ASSERT_EQ(Current(), entry);
    ASSERT_EQ(tree->NextKey(&cursor), ++n < entries.size() ? kTreeOk : kEndOfTree);
  }
  EXPECT_EQ(Current(), *entries.rbegin());
}

TEST_F(BTree, AHostCanWalkItWithPlainBytes) {
  Write({{"ant", ""}, {"bee", ""}}, 4096);
  EXPECT_FALSE(ReadBTreeT(5).SetNumBuffers(9));
  ASSERT_TRUE(Load() && tree->SetNumBuffers(30) && tree->SetNumBuffers(0));
  unsigned char out[256] = "####";
  unsigned long length;
  EXPECT_EQ(tree->FindKey(&cursor, AsBytes("ant"), 3), kExactKey);
  EXPECT_EQ(tree->NextKey(&cursor, out, length), kTreeOk);
  // NextKey writes the key one byte into the buffer and leaves the first byte alone, while
  // CurrentKey below writes from the very start.
  EXPECT_EQ(AsText(out, 1 + length), "#bee");
  EXPECT_EQ(tree->PreviousKey(&cursor, out, length), kTreeOk);
  EXPECT_EQ(tree->CurrentKey(&cursor, out, length), kTreeOk);
  EXPECT_EQ(AsText(out, length), "ant");
}

TEST_F(BTree, AHeaderThatCannotBeRightIsRefused) {
  const std::string sound = Write({{"a", "1"}}, 4096);
  for (auto [offset, value] : {std::pair{8, UINT32_MAX},
                               {16, 0},
                               {20, 0},
                               {20, 1 << 30},
                               {24, 0},
                               {24, 2},
                               {28, 2000},
                               {28, 131072},
                               {32, 0},
                               {32, UINT32_MAX}}) {
    // Each case starts from the sound bytes, so only one header field is wrong at a time.
    std::string bytes = sound;
    StoreBigEndian(reinterpret_cast<unsigned char*>(&bytes[offset]), value);
    OpenWith(bytes);
    EXPECT_FALSE(Load()) << offset << ": " << value;
  }
}

TEST_F(BTree, ADamagedTreeStillGivesOrderedKeysOrAnError) {
  std::mt19937 random(5);
  const std::string sound = Write(RandomEntries(60, random), kSmallPage);
  int errors = 0;
  for (int round = 0; round < 1000; ++round) {
    std::string bytes = sound;
    // The shift runs from 0 to 28 bits. At 28 only four bits are left, so one byte in eight is
    // below 16 and can pass for a short length. The header is spared, which is why loading must
    // still succeed.
    for (int i = 0; i < 40; ++i) bytes[40 + random() % (bytes.size() - 40)] = random() >> i % 8 * 4;
    // Every page is sound in itself after this, but not in its place.
    if (round % 10 == 0) {
      bytes = sound;
      // Puts a copy of the first leaf over one of the first twelve pages; if that is the first
      // itself, nothing changes.
      bytes.replace(40 + random() % 12 * kSmallPage, kSmallPage, sound, 40, kSmallPage);
    }
    OpenWith(bytes);
    ASSERT_TRUE(Load());
    for (const bool forward : {true, false}) {
      int result = forward ? Find(RandomKey(random)) : tree->GetNthKey(&cursor, 1 + random() % 60);
      while (result != kTreeError && result != kEndOfTree && result != kStartOfTree) {
        const std::string before = Current().first;
        result = forward ? tree->NextKey(&cursor) : tree->PreviousKey(&cursor);
        const int order = Current().first.compare(before) * (forward ? 1 : -1);
        // A successful step must move strictly onward, so a walk led round in a circle is caught
        // at the first key that does not advance. After the end or an error, the cursor must still
        // give the same key.
        ASSERT_TRUE(result == kTreeOk ? order > 0 : order == 0) << round;
      }
      errors += result == kTreeError;
    }
  }
  // Without a single error, the damage would not have tested the error path at all.
  EXPECT_GT(errors, 0);
}
