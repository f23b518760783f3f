/*
 * Carries out the file system calls behind one shared file. Open gets a descriptor and wraps it in
 * a stdio stream for the file tables; ReadAt and WriteAt then move bytes by position on the
 * descriptor. The views form a linked list, so that a write through one can drop what the others
 * have read, and Close and Truncate can flush them first. The flags created_ and temporary_ decide
 * whether the name may be acted on.
 */
#include "storage/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "storage/fileclas.h"
#include "storage/filetables.h"
#include "storage/status.h"

namespace {

constexpr mode_t kPrivateAccess = 0600;
constexpr mode_t kOrdinaryAccess = 0666;  // less the umask

// Repeats a call that a signal interrupted. Any other failure is the caller's to report.
template <class Call>
auto Uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

int OpenPath(const char* path, int flags, mode_t access = 0) {
  return Uninterrupted([&] { return open(path, flags | O_CLOEXEC, access); });
}

}  // namespace

StreamT::StreamT(const char* name) : name_(name ? name : ""), temporary_(!name) {
  if (temporary_) ChooseTemporaryName();
}

void StreamT::Attach(FileClassT* view) {
  // The new view becomes the head of the list. Its own previousView_ is not set here, so it must
  // come in null, which is how Detach knows the head.
  view->nextView_ = std::exchange(firstView_, view);
  if (view->nextView_) view->nextView_->previousView_ = view;
}

void StreamT::Detach(FileClassT* view) {
  (view->previousView_ ? view->previousView_->nextView_ : firstView_) = view->nextView_;
  if (view->nextView_) view->nextView_->previousView_ = view->previousView_;
}

bool StreamT::EmptyViews() {
  bool written = true;
  // The &= does not short-circuit, so a failed write in one view does not keep the rest from being
  // written.
  for (FileClassT* view = firstView_; view; view = view->nextView_) written &= view->BufferWrite();
  ForgetWhatWasRead();
  return written;
}

void StreamT::ForgetWhatWasRead() {
  for (FileClassT* view = firstView_; view; view = view->nextView_) view->buffer_.filled = 0;
  pages.Clear();
}

void StreamT::ChooseTemporaryName() {
  const std::string prefix(__1234TempTempFileNamePosition,
                           strnlen(__1234TempTempFileNamePosition, kMaxPathLength));
  do {
    // Each try uses up a number: with the counter at 7, T7.tmp is tried and then T8.tmp. A name
    // over the limit makes Exists() false, which ends the loop and leaves CreateTemporary to
    // refuse it.
    name_ = prefix + "T" + std::to_string(__1234TempFileNameCounter++) + ".tmp";
  } while (Exists());
}

// Another process may take a name between our choosing and creating it, or plant a link there.
int StreamT::CreateTemporary() {
  while (name_.size() <= kMaxPathLength) {
    // O_EXCL fails with EEXIST on a file or a link of that name, and just that error is worth
    // another name.
    const int descriptor = OpenPath(Name(), O_RDWR | O_CREAT | O_EXCL, kPrivateAccess);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
    ChooseTemporaryName();
  }
  return -1;
}

bool StreamT::NameIsOurs() const {
  return name_.size() <= kMaxPathLength && (created_ || !temporary_);
}

int StreamT::OpenDescriptor(int mode) {
  if (mode == kCreateFile && temporary_ && !created_) return CreateTemporary();
  if (!NameIsOurs()) return -1;
  const int links = temporary_ ? O_NOFOLLOW : 0;
  switch (mode) {
    case kCreateFile:
      return OpenPath(Name(), O_RDWR | O_CREAT | O_TRUNC | links,
                      temporary_ ? kPrivateAccess : kOrdinaryAccess);
    case kUpdateFile:
      return OpenPath(Name(), O_RDWR | links);
    case kReadFile:
      return OpenPath(Name(), O_RDONLY | links);
    default:
      return -1;
  }
}

bool StreamT::Open(int mode) {
  const int descriptor = OpenDescriptor(mode);
  if (descriptor < 0) return false;
  if (mode == kCreateFile) {
    // Set before fdopen can fail, because Remove refuses a temporary name that is not marked as
    // created.
    created_ = true;
    nameUnsynced_ = !temporary_;
  }
  readOnly_ = mode == kReadFile;
  handle_ = fdopen(descriptor, readOnly_ ? "rb" : "rb+");
  if (!handle_) {
    close(descriptor);
    if (mode == kCreateFile && temporary_) Remove();
    return false;
  }
  descriptor_ = descriptor;
  open_ = true;
  disowned_ = false;
  EnterTable();
  return true;
}

bool StreamT::Close() {
  open_ = false;
  if (!handle_) return true;
  // Buffered bytes can reach the file only while handle_ is set, as WriteAt fails without it.
  const bool written = EmptyViews();
  LeaveTable();
  descriptor_ = -1;
  // A failed fclose frees the stream all the same, so it is never tried twice.
  FILE* const handle = std::exchange(handle_, nullptr);
  return (disowned_ || std::fclose(handle) == 0) && written;
}

void StreamT::ForceClose() {
  Close();
  open_ = true;
}

void StreamT::Disown() {
  LeaveTable();
  disowned_ = true;
}

bool StreamT::Exists() const { return name_.size() <= kMaxPathLength && access(Name(), R_OK) == 0; }

// Not the opposite of Exists: a file that is there but unreadable, or behind a directory that may
// not be searched, gives false from both.
bool StreamT::IsAbsent() const {
  return access(Name(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool StreamT::Remove() {
  if (!NameIsOurs() || std::remove(Name()) != 0) return false;
  created_ = false;
  return true;
}

bool StreamT::Rename(const char* newName) {
  if (!NameIsOurs() || std::rename(Name(), newName) != 0) return false;
  created_ = false;
  return true;
}

bool StreamT::Examine(struct stat& facts) const {
  return open_ ? handle_ && fstat(descriptor_, &facts) == 0
               : NameIsOurs() && stat(Name(), &facts) == 0;
}

std::optional<uint32_t> StreamT::Length() const {
  struct stat facts;
  return Examine(facts) ? std::optional(Clamp32(facts.st_size)) : std::nullopt;
}

std::optional<FileIdentityT> StreamT::Identity() const {
  struct stat facts;
  return Examine(facts) ? std::optional(FileIdentityT(facts.st_dev, facts.st_ino)) : std::nullopt;
}

std::optional<size_t> StreamT::ReadAt(uint32_t position, void* bytes, size_t n) const {
  if (!handle_) return std::nullopt;
  n = std::min<size_t>(n, kMaxFileLength - position);
  size_t done = 0;
  while (done < n) {
    const ssize_t got = Uninterrupted([&] {
      return pread(descriptor_, static_cast<char*>(bytes) + done, n - done, position + done);
    });
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += got;
  }
  return done;
}

bool StreamT::WriteAt(uint32_t position, const void* bytes, size_t n) {
  if (!handle_) return false;
  // Done before the first pwrite, since a write that fails halfway has already changed bytes that
  // the page cache or a view may hold.
  ForgetWhatWasRead();
  for (size_t done = 0; done < n;) {
    const ssize_t put = Uninterrupted([&] {
      return pwrite(descriptor_, static_cast<const char*>(bytes) + done, n - done, position + done);
    });
    if (put <= 0) return false;
    done += put;
  }
  return true;
}

bool StreamT::Sync() {
  if (!handle_ || Uninterrupted([&] { return fdatasync(descriptor_); }) != 0) return false;
  // The flag stays set when the directory sync fails, so the next Sync tries it again.
  if (nameUnsynced_ && !SyncDirectory()) return false;
  nameUnsynced_ = false;
  return true;
}

bool StreamT::SyncDirectory() const {
  char directory[kMaxPathLength + 1] = ".";
  if (const size_t slash = name_.rfind('/'); slash != std::string::npos) {
    // For /a/b.idx the slash is at 2, so copy takes 3 bytes and the NUL lands behind /a/. Without
    // a slash the directory stays a dot.
    directory[name_.copy(directory, slash + 1)] = '\0';
  }
  // A directory that we may not read, or whose file system cannot sync it, is as safe as it gets.
  const int descriptor = OpenPath(directory, O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return errno == EACCES;
  const bool synced = Uninterrupted([&] { return fsync(descriptor); }) == 0 || errno == EINVAL;
  close(descriptor);
  return synced;
}

// Emptying the views comes first: a buffered write that went out after the cut could make the file
// longer again.
bool StreamT::Truncate(uint32_t length) {
  return handle_ && EmptyViews() &&
         Uninterrupted([&] { return ftruncate(descriptor_, length); }) == 0;
}
