// What only hosts that use the class directly can reach.
#include <filesystem>

#include "manager/manager.h"
#include "manager/stored.h"
#include "support/testindex.h"

namespace {

using enum StoredT::FieldT;

class Extras : public testing::Test {
 protected:
  // Hands the manager its base file, and keeps a pointer to it.
  FileClassT* LoadIndex() {
    // Closing first stores pending deletions and lets go of the file before it is opened a second
    // time.
    index.Close();
    auto* const file = new FileClassT(index.path.c_str());
    // Leaves the file positioned at the magic, where LoadIndex starts to read.
    EXPECT_TRUE(file->Open(kUpdateFile) && file->Seek(StoredT::kMagic));
    manager.LoadIndex(file, &status);
    EXPECT_EQ(status, kOk);
    return file;
  }

  ScratchT scratch;
  TestIndexT index{scratch};
  IndexManagerT& manager = *index.manager;
  long status = kOk;
};

TEST_F(Extras, ReadyMadePartitionIsTakenIn) {
  index.Add({"a"});
  const std::string partition =
      StoredT(index.path).bytes.substr(4580, manager.Header().endOfPartitionData - 4580);
  const std::string path = scratch.Path("partition");
  // The status is shared between calls, so a call that succeeds has to replace the error left by
  // the one before.
  const auto add = [&] {
    manager.AddPartitionToIndex(AsBytes(path.c_str()), &status);
    return status;
  };
  EXPECT_EQ(add(), kFileNotFound);
  // The length must match exactly: a byte too many or too few is refused, and the file stays with
  // its owner. Success takes the partition in and removes the file.
  for (const std::string& bytes : {partition + "x", partition.substr(0, partition.size() - 1)}) {
    WriteWholeFile(path, bytes);
    EXPECT_EQ(add(), kNotAnIndex);
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  WriteWholeFile(path, partition);
  EXPECT_EQ(add(), kOk);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(index.Records("a"), (RecordListT{1, 2}));
  ExpectTidyLayout(index.path);
}

TEST_F(Extras, AdoptedFileKeepsItsDeletions) {
  index.Add({"a", "a", "a"});
  index.Add({"a"});
  index.Delete({1});
  LoadIndex();
  manager.LoadPartition(manager.Header().firstPartitionOffset, &status);
  manager.LoadPartition(manager.Header().lastPartitionOffset, &status);
  unsigned long length, records;
  manager.GetPartitionLength(&length, &records, 0);
  EXPECT_EQ(length, StoredT(index.path).PartitionLength(4580));
  EXPECT_EQ(records, 3u);
  // The first partition holds three records, so the only record of the second is number 4.
  EXPECT_EQ(manager.readers.at(1)->recordBase, 3u);

  Must(ftStartRetrievalSession, index);
  // The session does not show the deletion stored in the adopted file. Closing must still add
  // record 3 to it instead of replacing it.
  EXPECT_EQ(index.Deleted(), RecordListT{});
  index.Delete({3});
  index.Open();
  EXPECT_EQ(index.Deleted(), (RecordListT{1, 3}));
}

TEST_F(Extras, HeadersByHand) {
  FileClassT* const file = LoadIndex();
  IndexHeaderInfoT header;
  ASSERT_TRUE(file->Seek(StoredT::kSecondCopy) && manager.ReadIndexHeaderInfo(header, &status));
  EXPECT_EQ(header.indexType, WordMode);
  // Reading the second copy has moved the file to its end at 4580, so nothing is left to read.
  EXPECT_FALSE(manager.ReadIndexHeaderInfo(header, &status));
  EXPECT_EQ(status, kReadFailed);

  header.indexType = IdfMode;
  // Writes the caller's header at the current position and leaves the manager's own alone, which
  // is why WriteFullHeader brings WordMode back. ReadHeader then takes the stored change into the
  // manager.
  ASSERT_TRUE(file->Seek(StoredT::kFirstCopy) && manager.WriteIndexHeaderInfo(header));
  EXPECT_EQ(StoredT(index.path)[kMode], IdfMode);
  ASSERT_TRUE(manager.WriteFullHeader());
  EXPECT_EQ(StoredT(index.path)[kMode], WordMode);
  ASSERT_TRUE(file->Seek(StoredT::kFirstCopy) && manager.WriteIndexHeaderInfo(header));
  manager.ReadHeader(&status);
  EXPECT_EQ(manager.Header().indexType, IdfMode);

  // Writes at the current position too: the magic lands at 0 and the fields follow from 4.
  ASSERT_TRUE(file->Seek(0) && manager.WriteBlankHeader());
  const StoredT stored(index.path);
  EXPECT_EQ(stored.Word(0), 0xD8BE8174);
  EXPECT_EQ(stored.Word(4 + kMode), IdfMode);
}

TEST_F(Extras, WordTypePrefix) {
  // The first byte is the length, which counts the prefix as well: 3 becomes 4 when H is put in
  // front, and 3 again without it.
  unsigned char key[256] = "\3cat";
  manager.AddWordTypePrefix(key);
  EXPECT_EQ(AsText(key, 5), "\4Hcat");
  manager.RemoveWordTypePrefix(key);
  EXPECT_EQ(AsText(key, 4), "\3cat");
}

TEST_F(Extras, TokenListFills) {
  for (const auto& [code, room] : {std::pair{'!', 2}, {'^', 2}, {'&', 2048}}) {
    manager.ResetTokenList();
    int added = 0;
    // The count includes the call that reports kFull, so one '!' passes with kOk and the second
    // does not, while 2047 '&' pass.
    for (status = kOk; status == kOk; ++added) manager.AddToken(nullptr, nullptr, code, &status);
    EXPECT_EQ(status, kFull);
    EXPECT_EQ(added, room);
  }
}

}  // namespace
