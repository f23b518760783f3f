#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "storage/fileclas.h"
#include "storage/pagecache.h"

struct stat;
struct FileTableT;

// What the views of a file share: its name, the open handle and the page cache. Every call that
// the library makes to the file system is in this class.
//
// The handle is a stdio stream because the exported file tables hold those. Bytes move by position
// on its descriptor, so views never seek, and no failed write can hide in a buffer out of reach.
class StreamT {
 public:
  // Without a name the file is temporary.
  explicit StreamT(const char* name);
  StreamT(const StreamT&) = delete;
  ~StreamT() { Close(); }

  void Attach(FileClassT* view);
  void Detach(FileClassT* view);
  // Writes what any view has buffered, and forgets what they have read.
  bool EmptyViews();

  bool Open(int mode);
  bool Close();
  // Closes the handle behind the back of the views, which still count as open.
  void ForceClose();
  // The handle has left its table for good and is no longer ours to close.
  void Disown();

  bool Exists() const;
  bool IsAbsent() const;
  bool Remove();
  bool Rename(const char* newName);
  std::optional<uint32_t> Length() const;
  std::optional<FileIdentityT> Identity() const;

  // The number of bytes read, which is short only at the end of the file.
  std::optional<size_t> ReadAt(uint32_t position, void* bytes, size_t n) const;
  bool WriteAt(uint32_t position, const void* bytes, size_t n);
  bool Sync();
  bool Truncate(uint32_t length);

  const char* Name() const { return name_.c_str(); }
  bool IsOpen() const { return open_; }
  bool HasHandle() const { return handle_ != nullptr; }
  bool IsReadOnly() const { return readOnly_; }

  PageCacheT pages;

 private:
  void ChooseTemporaryName();
  int CreateTemporary();
  int OpenDescriptor(int mode);
  bool SyncDirectory() const;
  bool Examine(struct stat& facts) const;
  void ForgetWhatWasRead();
  // Whether the name may be acted on: it is not too long, nor another process's temporary file.
  bool NameIsOurs() const;

  // In filetables.cpp.
  void EnterTable();
  void LeaveTable();

  std::string name_;
  const bool temporary_;
  bool created_ = false;       // we made the file that bears the name
  bool nameUnsynced_ = false;  // and its directory may not have reached the disk
  bool open_ = false;
  bool readOnly_ = false;
  bool disowned_ = false;
  FILE* handle_ = nullptr;
  int descriptor_ = -1;
  FileTableT* table_ = nullptr;  // null when the handle is in neither table
  uint32_t tableEntry_ = 0;
  FileClassT* firstView_ = nullptr;
};
