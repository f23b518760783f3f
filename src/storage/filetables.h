#pragma once

#include <cstdint>
#include <cstdio>

#include "zarn.h"

constexpr unsigned kMaxPathLength = 2047;
constexpr unsigned kFileTableSize = 2050;

// Every open stream is listed in one of two process-wide tables, so that a host can close them all.
struct FileTableEntryT {
  FILE* handle;  // null in a free entry
  uint32_t inUse;
};

// Temporary files that are open for writing are in the second table, all others in the first.
extern ZARN_API FileTableEntryT __1234OpenFileTable[kFileTableSize];
extern ZARN_API FileTableEntryT __1234TempTempFileTable[kFileTableSize];
// How many entries of each table are used.
extern ZARN_API uint32_t __1234OpenFileTableEntrySize;
extern ZARN_API uint32_t __1234TempTempTempFileTableEntrySize;

// A temporary file is named "%sT%u.tmp" from this prefix and this counter. A prefix that fills its
// buffer leaves no room for a name, so no temporary file can be opened under it.
extern ZARN_API char __1234TempTempFileNamePosition[kMaxPathLength + 1];
extern ZARN_API uint32_t __1234TempFileNameCounter;

// Close every stream of a table. Their file objects fail from then on, until closed and reopened.
ZARN_API void FileClassT_ForceCloseOfAllTemporaryFiles();
ZARN_API void FileClassT_ForceCloseOfAllOpenFiles();

// Forgets streams, which then are never closed: 1 the open-file table, 2 the temporary-file table,
// 0 or 3 both.
ZARN_API void FileClassT_ResetOpenFileTables(int which);
