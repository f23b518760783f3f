#pragma once

#include <memory>

#include "storage/fileclas.h"

// Owns a file object, and deletes its file from disk unless it was handed on with Release().
class TempFileT {
 public:
  TempFileT() = default;
  explicit TempFileT(FileClassT* adopted) : file_(adopted) {}

  // Creates a temporary file, open for writing and reading, in place of any that was held.
  bool Create(unsigned long bufferSize = 4096) {
    file_.reset(new FileClassT(nullptr));
    if (file_->Open(kCreateFile) && file_->SetBuff(nullptr, bufferSize)) return true;
    file_.reset();
    return false;
  }

  // Deletes the file now, for a caller that wants to know whether that worked.
  bool Delete() {
    const std::unique_ptr<FileClassT> file(Release());
    return !file || file->Delete();
  }

  // Lets go of the object, and leaves its file on disk.
  void Keep() { const std::unique_ptr<FileClassT> file(Release()); }

  FileClassT* Release() { return file_.release(); }
  FileClassT* Get() const { return file_.get(); }
  FileClassT* operator->() const { return file_.get(); }
  FileClassT& operator*() const { return *file_; }
  explicit operator bool() const { return file_ != nullptr; }

 private:
  struct DeleteFromDiskT {
    void operator()(FileClassT* file) const { std::unique_ptr<FileClassT>(file)->Delete(); }
  };

  std::unique_ptr<FileClassT, DeleteFromDiskT> file_;
};
