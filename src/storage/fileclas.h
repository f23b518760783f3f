#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "storage/progress.h"
#include "zarn.h"

class StreamT;

// The modes of FileClassT::Open.
constexpr int kCreateFile = 1;  // create or empty it; read and write
constexpr int kUpdateFile = 2;  // an existing file; read and write
constexpr int kReadFile = 4;    // an existing file; read only

// Positions and lengths are 32-bit.
constexpr uint32_t kMaxFileLength = UINT32_MAX;

// The device and the number on it, which are the same under all of a file's names.
using FileIdentityT = std::pair<uint64_t, uint64_t>;

// Files are not locked; this stands where a lock would.
class ZARN_API MutexT {
 public:
  int GetMutex();
  int ReleaseMutex();
};

// The stretch of a file that one file object holds in memory: read ahead, or not yet written.
struct FileClassBufferT {
  std::unique_ptr<unsigned char[]> data;  // allocated when first needed
  uint32_t capacity = 4096;
  uint32_t filePosition = 0;  // of data[0]
  uint32_t filled = 0;        // bytes read from the file; 0 while any are written
  uint32_t written = 0;       // bytes that the file has yet to receive
};

// A buffered file with a position of its own. Numbers are read and written big-endian.
//
// Any number of objects can share one open stream, each with its own position and buffer; they
// are then called views. What one view writes, the others see once it has been flushed. Making a
// view writes back what the file it is made of holds unwritten, so the new view sees that at once;
// what other views still hold unwritten, it sees only once they are flushed.
//
// A write is known to have succeeded only when a later Flush, Sync or Close has. The operation
// that fails to write buffered bytes reports it, and those bytes are dropped. Nothing sets a status
// code, and apart from the constructors, Open and the page cache, nothing throws.
class ZARN_API FileClassT {
 public:
  // A closed file without a name.
  FileClassT();
  // A closed file. One whose name is longer than kMaxPathLength cannot be opened. Without a name
  // it is temporary: kCreateFile makes it anew, private to the user, under a name that no other
  // file has. Destroying the object leaves the file on disk; see TempFileT.
  explicit FileClassT(const char* name);
  // A view of `file`, which becomes a view itself. Seek before the first transfer.
  FileClassT(FileClassT* file, unsigned long bufferSize);
  // A closed view of a file of its own.
  FileClassT(const char* name, unsigned long parentBufferSize, unsigned long bufferSize);
  FileClassT(const FileClassT&) = delete;
  FileClassT& operator=(const FileClassT&) = delete;
  virtual ~FileClassT();

  // A plain file opens at position 0. Views close together, and reopen together where they stood.
  virtual bool Open(int mode);
  // The file is closed afterwards even when this fails.
  virtual bool Close();
  virtual bool Exists();
  virtual bool Delete();
  // The object keeps the old name.
  virtual bool Rename(const char* newName);
  virtual bool IsOpen() const;
  virtual const char* Name() const;
  // 0 on failure.
  virtual unsigned long GetLength();

  // All n bytes or failure. A plain file then stays where it was.
  virtual bool Read(void* buffer, unsigned long n);
  // The number of whole items read. ReadFailed tells an error from the end of the file.
  virtual unsigned long ReadN(void* buffer, unsigned long size, unsigned long count);
  virtual bool ReadLong(unsigned long* value);
  virtual bool ReadFloat(float* value);
  virtual bool ReadShort(unsigned short* value);
  // An offset is stored in eight bytes, of which the last four count.
  virtual bool ReadOffset(unsigned long* value);
  // 1, or 0 on an error. At the end a view gives 0; a plain file gives -1 and still moves on.
  virtual int GetCh(char* c);

  // A write that would pass kMaxFileLength, or of a number above 32 bits, changes nothing.
  virtual bool Write(const void* buffer, unsigned long n);
  virtual bool WriteLong(unsigned long value);
  virtual bool WriteFloat(float value);
  virtual bool WriteShort(unsigned short value);
  virtual bool WriteOffset(unsigned long value);
  virtual bool PutCh(char c);

  // 0 while closed.
  virtual unsigned long GetPosition() const;
  virtual bool Seek(unsigned long offset);
  virtual bool SeekBeginning();
  virtual bool SeekEnd();

  // Each copies from `position` of the source to this file's position. The source may be this very
  // file, or a view of it, as long as the bytes do not move up onto themselves.
  virtual bool Copy(FileClassT* source, unsigned long position, unsigned long length);
  virtual bool CopyAll(FileClassT* source, unsigned long position);
  virtual bool CopyAll(FileClassT* source, unsigned long position, unsigned long* progress,
                       unsigned long end);

  // Hands buffered bytes to the system.
  virtual bool Flush();
  // Sets the size of an open file's buffer. The memory is always the object's own, and when it
  // cannot be had the file works unbuffered, so there is no need to try again with less.
  virtual bool SetBuff(char* buffer, unsigned long size);

  // Returns once everything written has reached the disk, and with it a new file's name.
  bool Sync();
  bool Truncate(unsigned long length);

  // Of the open file, or else of the one that bears the name; none if there is no such file, or
  // the system cannot say.
  std::optional<FileIdentityT> Identity() const;
  // Whether it is certain that no file bears the name.
  bool IsAbsent() const;
  bool IsReadOnly() const;
  // Whether the last read met an error, as opposed to the end of the file.
  bool ReadFailed() const { return readFailed_; }
  unsigned long BlockSize() const;

  // The page cache, which all views of a file share. A page's bytes stay valid until the next
  // fetch from, or write to, any of them.

  // Raises the number of pages that the cache may hold.
  bool AddBuffers(int n);
  // Undoes AddBuffers: lowers that limit, and drops the pages beyond it.
  void ReturnBuffers(unsigned long n);
  // Drops the n least recently used pages, leaving the limit.
  bool ReduceBuffers(unsigned long n);
  bool RemoveLastBuffer();
  bool ReadInBuffer(const unsigned long& position, unsigned long size);
  // The page at `position`, or null when it cannot be read.
  const unsigned char* GetBuffer(unsigned long position, unsigned long size);
  // The same for one of `pageCount` pages that begin at `base`. A miss also reads the page's
  // neighbours, as long as the cache has room and `budget`, counted in pages, lasts.
  const unsigned char* GetBuffer(unsigned long base, unsigned long pageCount, unsigned long& budget,
                                 unsigned long position, unsigned long size);
  const unsigned char* ReadInBufferAndCache(unsigned long base, unsigned long pageCount,
                                            unsigned long& budget, unsigned long position,
                                            unsigned long size);

 private:
  friend class StreamT;

  bool Usable() const;
  bool HasBuffer();
  bool BufferRead();
  bool BufferWrite();
  size_t ReadUpTo(unsigned char* bytes, size_t n);
  bool CopyChunks(FileClassT* source, uint64_t position, uint64_t length, ProgressT progress);

  std::shared_ptr<StreamT> stream_;
  FileClassBufferT buffer_;
  uint32_t position_ = 0;
  bool view_ = false;
  bool readFailed_ = false;
  FileClassT* nextView_ = nullptr;  // the stream's list of the objects that share it
  FileClassT* previousView_ = nullptr;
};
