#pragma once

#include <cstdint>

#include "storage/btreepage.h"
#include "storage/tempfile.h"

// Writes one B-tree from keys that arrive in ascending order, holding only a page in memory.
//
// StartInsertions, Insert for each key, EndInsertions; then WriteBlankHeader, CopyDataToDataFile
// and WriteFullHeader put the tree into its file. Those three alone write a tree without keys.
// After a failure the writer is only good for destroying, which removes its temporary files.
class ZARN_API WriteBTreeT {
 public:
  WriteBTreeT();
  ~WriteBTreeT();

  // Forgets any tree that was begun.
  bool StartSession();
  bool StartInsertions(unsigned long pageSize);

  // The key is length-prefixed, not empty, and greater than the one before; the data has at most
  // 255 bytes. Anything else is refused.
  bool Insert(const unsigned char* key, const unsigned char* data, unsigned long length);
  // The same in steps. kTreeOk, kTreeError, or kPageFull: call NextPage and insert again.
  int TreeInsert(const unsigned char* key, const unsigned char* data, unsigned long length);
  bool NextPage();

  // Builds the interior levels.
  bool EndInsertions();
  // Frees the page in memory; any time after EndInsertions.
  bool EndSession();

  // Reserves the header at the target's position. The target is borrowed for the next two.
  bool WriteBlankHeader(FileClassT* target);
  // The pages go wherever the target then stands.
  bool CopyDataToDataFile();
  // Leaves the target flushed and right behind the header.
  bool WriteFullHeader();

 private:
  static size_t CountNumCharsTheSame(const unsigned char* a, const unsigned char* b);
  static void WriteLongToBuff(uint32_t value, unsigned char* bytes);

  bool AppendPage();
  bool WriteLeafPage();
  bool WriteInternalPage(bool firstOfLevel);
  bool BuildNewLevel(uint32_t firstChild, uint32_t endChild);
  int InsertKeyIntoInternalPage(const unsigned char* key, uint32_t child);

  BTreeFileHeader header_;
  PageBuilderT page_;
  KeyT previousKey_;
  uint32_t pagesWritten_ = 0;
  TempFileT pageFile_;   // the pages, and in the end the key-count table behind them
  TempFileT countFile_;  // that table while it grows; exists only while keys are taken
  FileClassT* target_ = nullptr;
  uint32_t headerPosition_ = 0;
};
