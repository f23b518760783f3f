/*
 * Tests temporary files and the global tables that record open streams. Ordinary and temporary
 * files are held in separate tables, which can be closed by force or merely forgotten, and the
 * tests check how the file objects behave afterwards. The tables, their size limit and the name
 * counter are global, so a changed limit has to be put back before the next test.
 */
#include <sys/stat.h>

#include <algorithm>

#include "storage/helpers.h"
#include "storage/tempfile.h"

namespace {

using FileTables = FileFixtureT;
using TemporaryFiles = FileFixtureT;

long InUse(const FileTableEntryT (&table)[kFileTableSize]) {
  return std::ranges::count_if(table, [](const FileTableEntryT& entry) { return entry.handle; });
}

// The count includes the descriptor of the listing itself, so only the difference between two
// calls has a meaning.
long OpenDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

}  // namespace

TEST_F(TemporaryFiles, TakeTheNextFreeNameAndArePrivate) {
  const std::string taken = scratch.TempDirectory() + "T7.tmp";
  WriteWholeFile(taken, "another's");
  // T7 is taken, so the search passes on to T8 and leaves the counter at 9.
  __1234TempFileNameCounter = 7;
  TempFileT temporary;
  ASSERT_TRUE(temporary.Create());
  EXPECT_EQ(temporary->Name(), scratch.TempDirectory() + "T8.tmp");
  EXPECT_EQ(__1234TempFileNameCounter, 9u);
  struct stat facts;
  ASSERT_EQ(stat(temporary->Name(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
  std::filesystem::remove(taken);
}

TEST_F(TemporaryFiles, NeverTouchWhatTookTheirNameMeanwhile) {
  WriteWholeFile(path, "victim");
  FileClassT temporary(nullptr);
  const std::string chosen = temporary.Name();
  // The name was chosen at construction, but nothing has been created under it. The link now there
  // must be neither opened nor deleted through the object, and creating the file picks another
  // name instead of writing through to the victim.
  std::filesystem::create_symlink(path, chosen);
  EXPECT_FALSE(temporary.Open(kUpdateFile) || temporary.Delete());

  ASSERT_TRUE(temporary.Open(kCreateFile) && Put(temporary, "ours") && temporary.Close());
  EXPECT_NE(temporary.Name(), chosen);
  EXPECT_EQ(ReadWholeFile(path), "victim");
  ASSERT_TRUE(temporary.Open(kReadFile));
  EXPECT_EQ(Take(temporary, 4), "ours");
  EXPECT_TRUE(temporary.Delete() && std::filesystem::remove(chosen));
}

TEST_F(FileTables, AForcedCloseReachesOneTableAndFailsItsFiles) {
  OpenWith("abc");
  TempFileT temporary;
  ASSERT_TRUE(temporary.Create());
  EXPECT_EQ(InUse(__1234OpenFileTable), 1);
  EXPECT_EQ(InUse(__1234TempTempFileTable), 1);

  FileClassT_ForceCloseOfAllTemporaryFiles();
  EXPECT_EQ(InUse(__1234TempTempFileTable), 0);
  EXPECT_FALSE(Put(*temporary, "x"));
  EXPECT_EQ(Take(file, 1), "a");

  FileClassT_ForceCloseOfAllOpenFiles();
  // This one is likely to get the handle and the descriptor that have just been freed.
  FileClassT successor(path.c_str());
  ASSERT_TRUE(successor.Open(kReadFile));
  EXPECT_EQ(Take(file, 1), "failed");
  EXPECT_FALSE(file.Flush() || file.SeekEnd() || file.GetLength() || file.GetBuffer(0, 1));
  // This close succeeds but must leave the successor's stream alone, as the full read after it
  // shows.
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Take(successor, 3), "abc");
  EXPECT_TRUE(file.Open(kReadFile));
}

TEST_F(FileTables, AResetForgetsStreamsWithoutClosingThem) {
  OpenWith("abc");
  FILE* const handle = __1234OpenFileTable[0].handle;
  // The values 2 and 4 leave the table of ordinary files as it is; 1 clears it.
  FileClassT_ResetOpenFileTables(2);
  FileClassT_ResetOpenFileTables(4);
  EXPECT_EQ(InUse(__1234OpenFileTable), 1);
  FileClassT_ResetOpenFileTables(1);
  FileClassT_ForceCloseOfAllOpenFiles();
  EXPECT_EQ(Take(file, 3), "abc");
  EXPECT_TRUE(file.Close());
  // Close did not close the forgotten stream, so the test does it with the handle saved earlier.
  EXPECT_EQ(std::fclose(handle), 0);
}

TEST_F(FileTables, AFileBeyondAFullTableStillOpensAndCloses) {
  OpenWith("abc");
  const long before = OpenDescriptors();
  // The fixture's file holds the only slot, so extra works without an entry and must still free
  // its descriptor.
  __1234OpenFileTableEntrySize = 1;
  FileClassT extra(path.c_str());
  EXPECT_TRUE(extra.Open(kReadFile));
  EXPECT_EQ(InUse(__1234OpenFileTable), 1);
  EXPECT_TRUE(extra.Close());
  __1234OpenFileTableEntrySize = kFileTableSize;
  EXPECT_EQ(OpenDescriptors(), before);
}
