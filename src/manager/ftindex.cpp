// The C functions for managers, for creating and opening indexes, and for the process's files.
#include <cstring>

#include "manager/manager.h"
#include "manager/params.h"
#include "storage/filetables.h"

const char* ftGetStatusMessage(const long* status, char* buffer, unsigned long size) {
  return GetStatus(*status, buffer, size);
}

// The lengths are fixed by the language: date needs 12 bytes and time 9, each with its terminator.
void ftGetLibraryCompileDateAndTime(char* date, char* time) {
  std::strcpy(date, __DATE__);
  std::strcpy(time, __TIME__);
}

IndexManagerT* ftCreateIndexManager(long* status) {
  return Guarded(status, [] { return new IndexManagerT; });
}

// A null manager counts as success. An object that fails the IsManager test is reported and not
// freed.
void ftDeleteIndexManager(IndexManagerT* manager, long* status) {
  *status = kOk;
  if (manager && !IndexManagerT::IsManager(manager)) return Fail(status, kNotAnIndex);
  delete manager;
}

// The short form of ftCreateIndexEx: it always asks for a single file, and sets kParamMaxTfWeight
// for every type but RecordMode. Those two are switches, passed with a null value.
void ftCreateIndex(IndexManagerT* manager, const char* path, unsigned long indexType,
                   long* status) {
  IndexCreationParametersT params;
  params.indexType = Clamp32(indexType);
  params.Set(kParamPath, path);
  params.Set(kParamSingleFile, nullptr);
  if (indexType != RecordMode) params.Set(kParamMaxTfWeight, nullptr);
  ftCreateIndexEx(manager, &params, status);
}

void ftCreateIndexEx(IndexManagerT* manager, const IndexCreationParametersT* params, long* status) {
  Guarded(status, [&] { manager->Create(params, status); });
}

IndexCreationParametersT* ftCreateIndexCreationParams(long* status) {
  return Guarded(status, [] { return new IndexCreationParametersT; });
}

void ftSetIndexCreationParams(IndexCreationParametersT* params, unsigned long code,
                              const void* value) {
  params->Set(code, value);
}

// Assigns a newly made object, so nothing set earlier carries over and the same object can serve
// for another index.
void ftResetIndexCreationParams(IndexCreationParametersT* params) { *params = {}; }

void ftDeleteIndexCreationParams(IndexCreationParametersT* params) { delete params; }

void ftOpenIndex(IndexManagerT* manager, const char* path, long* status) {
  Guarded(status, [&] { manager->Open(path, false, status); });
}

void ftOpenIndexReadOnly(IndexManagerT* manager, const char* path, long* status) {
  Guarded(status, [&] { manager->Open(path, true, status); });
}

void ftCloseIndex(IndexManagerT* manager, long* status) {
  Guarded(status, [&] { manager->Close(status); });
}

void ftReloadIndex(IndexManagerT* manager, long* status) {
  Guarded(status, [&] { manager->ReloadIndex(status); });
}

// A directory that is cut here fills the buffer, which leaves no room for any file's name.
void ftSetLocationForTemporaryFiles(const char* directory) {
  // Null is taken as an empty directory, which clears the setting.
  const std::string_view prefix = directory ? directory : "";
  char* const setting = __1234TempTempFileNamePosition;
  // copy() returns how many characters it took, at most kMaxPathLength, and that is the
  // terminator's index: a directory of 5 characters ends at setting[5]. The setting therefore
  // needs kMaxPathLength + 1 bytes.
  setting[prefix.copy(setting, kMaxPathLength)] = '\0';
}

// The caller's buffer must hold kMaxPathLength + 1 bytes to take the longest setting. The result
// is the buffer itself.
char* ftGetLocationForTemporaryFiles(char* buffer) {
  return std::strcpy(buffer, __1234TempTempFileNamePosition);
}

// No manager is passed, so the effect is not confined to the files of one.
void ftForceCloseOfTemporaryFiles(long* status) {
  Guarded(status, FileClassT_ForceCloseOfAllTemporaryFiles);
}

void ftForceCloseOfAllFiles(long* status) { Guarded(status, FileClassT_ForceCloseOfAllOpenFiles); }

void ftResetOpenFileTables(int which, long* status) {
  Guarded(status, [&] { FileClassT_ResetOpenFileTables(which); });
}
