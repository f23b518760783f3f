/*
 * Tests the buffered file class, mostly through a fixture that owns one scratch file. Take and Put
 * move bytes through the object, while Stored flushes it and reads the file by its path, so a test
 * can compare what the object reports with what is on disk. The earlier tests cover modes, names,
 * number formats, positions, copying and failures. The later ones make views, which are further
 * objects over the same open file, each with its own position.
 */
#include <random>

#include "storage/helpers.h"

using File = FileFixtureT;

TEST_F(File, ModesDecideWhatCanBeDone) {
  // None of these opens may create the missing file, and mode 3 is refused.
  EXPECT_FALSE(file.Open(kUpdateFile) || file.Open(kReadFile) || file.Open(3) || file.Exists());
  EXPECT_FALSE(Put(file, "x") || file.Flush() || file.Seek(1));
  // A closed file still accepts a seek to 0 and another close.
  EXPECT_TRUE(file.Seek(0) && file.Close());

  OpenWith("old", kReadFile);
  EXPECT_TRUE(file.IsReadOnly());
  EXPECT_FALSE(Put(file, "x"));
  EXPECT_EQ(Take(file, 3), "old");

  ASSERT_TRUE(file.Close());
  EXPECT_EQ(file.GetLength(), 3u);
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(file.Open(kCreateFile));
  EXPECT_EQ(Stored(), "");
}

TEST_F(File, ANameThatIsTooLongIsRefusedNotCut) {
  std::string name = scratch.Path();
  // Repeated slashes count as one, so the padded name still means the scratch directory. With "a"
  // it is exactly kMaxPathLength long and opens. With "ab" it is one longer, and cutting it would
  // have created the file "a".
  name.resize(kMaxPathLength - 1, '/');
  EXPECT_FALSE(FileClassT((name + "ab").c_str()).Open(kCreateFile));
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("a")));
  EXPECT_TRUE(FileClassT((name + "a").c_str()).Open(kCreateFile));
}

TEST_F(File, RenameAndDeleteCloseItFirst) {
  OpenWith("");
  ASSERT_TRUE(Put(file, "kept") && file.Rename(scratch.Path("new").c_str()));
  // The object keeps its old name, where nothing is left to find or delete.
  EXPECT_FALSE(file.IsOpen() || file.Exists() || file.Delete());
  EXPECT_EQ(ReadWholeFile(scratch.Path("new")), "kept");
  OpenWith("x");
  EXPECT_TRUE(file.Delete());
  EXPECT_FALSE(file.IsOpen() || file.Exists());
}

TEST_F(File, NumbersAreBigEndian) {
  OpenWith("");
  ASSERT_TRUE(file.WriteLong(258) && file.WriteShort(0xABCD) && file.WriteFloat(-1.5f) &&
              file.WriteOffset(258) && file.WriteLong(7) && file.WriteLong(5));
  // Values over 32 bits are refused before a byte is written, as the stored bytes below show.
  EXPECT_FALSE(file.WriteLong(1ul << 32) || file.WriteOffset(1ul << 32));
  EXPECT_EQ(Hex(Stored()),
            "00 00 01 02 AB CD BF C0 00 00 00 00 00 00 00 00 01 02 00 00 00 07 00 00 00 05");

  unsigned long word, offset, lowHalf;
  unsigned short half;
  float real;
  // The second offset takes the longs 7 and 5 as one eight-byte number, of which only the low
  // half, 5, comes back.
  ASSERT_TRUE(file.SeekBeginning() && file.ReadLong(&word) && file.ReadShort(&half) &&
              file.ReadFloat(&real) && file.ReadOffset(&offset) && file.ReadOffset(&lowHalf));
  EXPECT_EQ(std::tuple(word, half, real, offset, lowHalf), std::tuple(258, 0xABCD, -1.5f, 258, 5));
}

TEST_F(File, AfterTheEndTransfersGoOnAtTheReportedPosition) {
  OpenWith("abcde");
  EXPECT_EQ(Take(file, 2), "ab");
  // Three bytes are left, so a read of four fails and the position stays at 2.
  EXPECT_EQ(Take(file, 4), "failed");
  EXPECT_FALSE(file.ReadFailed());
  EXPECT_EQ(file.GetPosition(), 2u);

  char bytes[8];
  // Of "cde" one whole item of two bytes is read, and the odd byte stays for GetCh.
  EXPECT_EQ(file.ReadN(bytes, 2, 4), 1u);
  EXPECT_EQ(file.GetCh(bytes), 1);
  EXPECT_EQ(bytes[0], 'e');
  EXPECT_EQ(file.GetCh(bytes), -1);
  // The GetCh at the end still moved the position from 5 to 6. Writing there leaves a zero byte at
  // 5.
  EXPECT_EQ(file.GetPosition(), 6u);
  ASSERT_TRUE(file.Seek(6) && file.PutCh('z'));
  EXPECT_EQ(Hex(Stored()), "61 62 63 64 65 00 7A");
}

TEST_F(File, AnyMixOfTransfersMatchesAString) {
  std::mt19937 random(1);
  for (const size_t bufferSize : {0, 1, 16, 4096}) {
    std::string model = Noise(100);
    size_t position = 0;
    OpenWith(model);
    ASSERT_TRUE(file.SetBuff(nullptr, bufferSize));
    for (int step = 0; step < 3000; ++step) {
      const size_t n = random() % 40;
      if (const unsigned action = random() % 3; action == 0) {
        position = random() % (model.size() + 1);
        ASSERT_TRUE(file.Seek(position));
      } else if (action == 1) {
        // Starting at a varying place in the noise keeps the writes from all beginning with the
        // same bytes.
        const std::string bytes = Noise(n + step % 7).substr(step % 7);
        ASSERT_TRUE(Put(file, bytes));
        // The replacement stops at the end of the string, so a write across it lengthens the
        // model: 20 bytes at 90 of 100 give 110.
        model.replace(position, n, bytes);
        position += n;
      } else if (position + n <= model.size()) {
        ASSERT_EQ(Take(file, n), model.substr(position, n));
        position += n;
      } else {
        ASSERT_EQ(Take(file, n), "failed");
      }
      ASSERT_EQ(file.GetPosition(), position);
      ASSERT_EQ(file.GetLength(), model.size());
    }
    EXPECT_EQ(Stored(), model);
  }
}

TEST_F(File, PositionsNeverWrap) {
  OpenWith("start");
  EXPECT_FALSE(file.Seek(1ul << 32));
  ASSERT_TRUE(file.Seek(kMaxFileLength - 3));
  // Four bytes do not fit into the three that are left, and the refusal must change neither
  // position nor file.
  EXPECT_FALSE(file.WriteLong(1));
  EXPECT_FALSE(file.Copy(&file, 0, 5));
  EXPECT_EQ(file.GetPosition(), kMaxFileLength - 3);
  EXPECT_EQ(Stored(), "start");
}

TEST_F(File, AFullDiskIsReportedByWhateverWritesTheBuffer) {
  for (const auto finish : {&FileClassT::Flush, &FileClassT::Close, &FileClassT::SeekBeginning}) {
    FileClassT full("/dev/full");
    if (!full.Open(kUpdateFile)) GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(Put(full, Noise(5000)));
    // A single byte waits in the buffer, so its failure can show only in the call that writes it
    // out.
    EXPECT_TRUE(Put(full, "x"));
    EXPECT_FALSE((full.*finish)());
  }
}

TEST_F(File, CopiesFromAnotherFileOrItself) {
  const std::string bytes = Noise(100000);
  OpenWith(bytes);
  FileClassT target(scratch.Path("target").c_str());
  unsigned long progress = 20;
  ASSERT_TRUE(target.Open(kCreateFile) && target.Copy(&file, 5, 10));
  ASSERT_TRUE(target.CopyAll(&file, 1000, &progress, 70) && target.Flush());
  // Progress has gone from its starting value of 20 to the given end of 70.
  EXPECT_EQ(progress, 70u);
  EXPECT_EQ(ReadWholeFile(target.Name()), bytes.substr(5, 10) + bytes.substr(1000));
  EXPECT_FALSE(target.Copy(&file, 99999, 2));

  // The file's own tail moves down by ten bytes, source and target overlapping, and the truncation
  // drops the ten left over.
  ASSERT_TRUE(file.Seek(10) && file.Copy(&file, 20, 99980) && file.Truncate(99990));
  EXPECT_EQ(Stored(), bytes.substr(0, 10) + bytes.substr(20));
}

TEST_F(File, AReadErrorIsNotTheEndOfTheSource) {
  OpenWith("");
  FileClassT directory(scratch.Path().c_str());  // opens, but cannot be read
  ASSERT_TRUE(directory.Open(kReadFile));
  char byte;
  EXPECT_EQ(directory.GetCh(&byte), 0);
  // The view in ViewsKeepPositionsOfTheirOwn also gets 0 from GetCh at its end, so ReadFailed is
  // what marks an error.
  EXPECT_TRUE(directory.ReadFailed());
  EXPECT_FALSE(file.CopyAll(&directory, 0));
}

TEST_F(File, ViewsKeepPositionsOfTheirOwn) {
  const std::string bytes = Noise(3000);
  OpenWith(bytes);
  ASSERT_TRUE(file.Seek(100));
  FileClassT first(&file, 64);
  FileClassT second(&first, 1024);
  ASSERT_TRUE(first.Seek(0) && second.Seek(1500));
  // The reads alternate, so each object has to find its own place again after the others have
  // moved.
  for (size_t done = 0; done < 1500; done += 50) {
    ASSERT_EQ(Take(file, 50), bytes.substr(100 + done, 50));
    ASSERT_EQ(Take(first, 50), bytes.substr(done, 50));
    ASSERT_EQ(Take(second, 50), bytes.substr(1500 + done, 50));
  }
  char byte;
  EXPECT_EQ(second.GetCh(&byte), 0);
  EXPECT_EQ(second.GetPosition(), 3000u);
}

TEST_F(File, ViewsSeeFlushedWritesAndCloseTogether) {
  OpenWith("abcdef");
  FileClassT view(&file, 64);
  EXPECT_EQ(Take(view, 1), "a");
  ASSERT_TRUE(Put(file, "AB") && file.Flush());
  EXPECT_EQ(Take(view, 1), "B");

  // Closing through one object writes out what the other still buffers. Opening through the view
  // serves both again, and each goes on where it was: the file at 2, the view at 3.
  ASSERT_TRUE(Put(view, "C") && file.Close());
  EXPECT_FALSE(view.IsOpen());
  ASSERT_TRUE(view.Open(kReadFile));
  EXPECT_EQ(Take(file, 2), "Cd");
  EXPECT_EQ(Take(view, 2), "de");
}

TEST_F(File, ANewViewSeesWhatWasWrittenBefore) {
  OpenWith("ab");
  ASSERT_TRUE(file.Seek(2) && Put(file, "cdef"));
  // The test has not flushed "cdef", yet the new view must find it.
  FileClassT view(&file, 64);
  ASSERT_TRUE(view.Seek(2));
  EXPECT_EQ(Take(view, 4), "cdef");
  // Written back once, the file's bytes do not come back over those that the view writes later.
  ASSERT_TRUE(view.Seek(3) && Put(view, "XY") && view.Flush());
  ASSERT_TRUE(Put(file, "!") && file.Flush());
  EXPECT_EQ(ReadWholeFile(path), "abcXYf!");
}

TEST_F(File, AViewOutlivesTheFileThatItWasMadeOf) {
  WriteWholeFile(path, "abc");
  auto original = std::make_unique<FileClassT>(path.c_str(), 4096, 16);
  ASSERT_TRUE(original->Open(kReadFile));
  FileClassT view(original.get(), 16);
  // The open file is shared, so destroying the first object must not close it for the view.
  original.reset();
  EXPECT_EQ(Take(view, 3), "abc");
}
