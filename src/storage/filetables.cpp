/*
 * Keeps the process-wide lists of open streams through which a host can close or forget them
 * together. A stream adds itself with EnterTable and removes itself with LeaveTable. The exported
 * entries show only handles, so a parallel array of owners leads ForEachOwner back to the stream
 * objects.
 */
#include "storage/filetables.h"

#include <algorithm>

#include "storage/stream.h"

FileTableEntryT __1234OpenFileTable[kFileTableSize];
FileTableEntryT __1234TempTempFileTable[kFileTableSize];
uint32_t __1234OpenFileTableEntrySize = kFileTableSize;
uint32_t __1234TempTempTempFileTableEntrySize = kFileTableSize;
char __1234TempTempFileNamePosition[kMaxPathLength + 1];
uint32_t __1234TempFileNameCounter;

// An exported table, with what the library needs to know of it besides.
struct FileTableT {
  FileTableEntryT* entries;
  const uint32_t* size;
  StreamT** owners;
  uint32_t firstFree = 0;  // no entry before this one is free

  // A host can change the exported size, so it is read anew each time and capped at the real
  // length of the arrays.
  uint32_t Size() const { return std::min(*size, kFileTableSize); }

  void ForEachOwner(void (StreamT::*action)()) const {
    for (uint32_t i = 0; i < Size(); ++i) {
      if (owners[i]) (owners[i]->*action)();
    }
  }
};

namespace {

StreamT* openOwners[kFileTableSize];
StreamT* temporaryOwners[kFileTableSize];
constinit FileTableT openFiles{__1234OpenFileTable, &__1234OpenFileTableEntrySize, openOwners};
constinit FileTableT temporaryFiles{__1234TempTempFileTable, &__1234TempTempTempFileTableEntrySize,
                                    temporaryOwners};

enum TableChoiceT { kBothTables = 0, kOpenTable = 1, kTemporaryTable = 2, kEachTable = 3 };

}  // namespace

// A full table does not stop a file from opening; only a forced close cannot reach it.
void StreamT::EnterTable() {
  FileTableT& table = temporary_ && !readOnly_ ? temporaryFiles : openFiles;
  while (table.firstFree < table.Size() && table.owners[table.firstFree]) ++table.firstFree;
  // table_ stays as it was, and LeaveTable takes a null table_ to mean that there is nothing to
  // free.
  if (table.firstFree >= table.Size()) return;
  table_ = &table;
  tableEntry_ = table.firstFree;
  table.entries[tableEntry_] = {handle_, 1};
  table.owners[tableEntry_] = this;
}

// Lowering firstFree keeps its promise that no earlier entry is free. With entries 0 to 2 taken,
// leaving entry 1 makes it 1; the next stream takes 1, and the one after steps over 1 and 2 to
// reach 3.
void StreamT::LeaveTable() {
  if (!table_) return;
  table_->entries[tableEntry_] = {};
  table_->owners[tableEntry_] = nullptr;
  table_->firstFree = std::min(table_->firstFree, tableEntry_);
  table_ = nullptr;
}

void FileClassT_ForceCloseOfAllTemporaryFiles() {
  temporaryFiles.ForEachOwner(&StreamT::ForceClose);
}

void FileClassT_ForceCloseOfAllOpenFiles() { openFiles.ForEachOwner(&StreamT::ForceClose); }

void FileClassT_ResetOpenFileTables(int which) {
  const bool both = which == kBothTables || which == kEachTable;
  if (both || which == kOpenTable) openFiles.ForEachOwner(&StreamT::Disown);
  if (both || which == kTemporaryTable) temporaryFiles.ForEachOwner(&StreamT::Disown);
}
