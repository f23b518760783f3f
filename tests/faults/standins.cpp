// The C library's functions that StreamT calls. Outside the library they are the real ones.
#undef _FORTIFY_SOURCE  // which would define some of them inline

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "faults/system.h"

#define REAL(function)                                                                           \
  ([] {                                                                                          \
    static const auto real = reinterpret_cast<decltype(&function)>(dlsym(RTLD_NEXT, #function)); \
    return real;                                                                                 \
  }())

namespace {

// Any fixed value would do, as long as equal runs write equal bytes.
constexpr time_t kFrozenTime = 1700000000;

// One call. What it allocates to keep its books is not the library's.
struct CallT {
  // Without a system the call is the test's own. It does not fail and does not use up a chance.
  bool Fails(const char* function) const { return system && system->Fails(function); }

  // Members are initialised in this order, and it matters: `outside` sets heapWatcher to null, so
  // `system` must have read it before. The destructor puts the watcher back.
  SystemT* const system = static_cast<SystemT*>(heapWatcher);
  const SystemT::ScopeT outside{nullptr};
};

// No real sync takes place. A failed one gets its own kind of event, so that it is not taken for a
// point where data became durable.
int Sync(const char* function, int descriptor) {
  const CallT call;
  const bool fails = call.Fails(function);
  if (call.system) call.system->Note(descriptor, fails ? EventT::kFailedSync : EventT::kSync);
  return fails ? -1 : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  // The caller passes a mode only with O_CREAT. Reading an argument that was not passed is
  // undefined.
  const mode_t mode = flags & O_CREAT ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  const CallT call;
  const int descriptor = call.Fails("open") ? -1 : REAL(open)(path, flags, mode);
  // Later notes find the path by descriptor, so it must be recorded before any of them.
  if (call.system && descriptor >= 0) call.system->Opened(descriptor, path, flags);
  return descriptor;
}

FILE* fdopen(int descriptor, const char* mode) noexcept {
  // The temporary lives to the end of the full expression, so the real function also runs outside
  // the library's scope.
  return CallT().Fails("fdopen") ? nullptr : REAL(fdopen)(descriptor, mode);
}

// Even one that fails frees the stream.
int fclose(FILE* stream) {
  // The real call comes first, so the descriptor is closed even when the fault turns the result
  // into EOF.
  const int result = REAL(fclose)(stream);
  return CallT().Fails("fclose") ? EOF : result;
}

ssize_t pread(int descriptor, void* bytes, size_t n, off_t offset) {
  const CallT call;
  // This is n, or fewer bytes for a partial transfer, or -1 for a failure.
  const long allowed = call.system ? call.system->Transfers("pread", offset, n) : n;
  return allowed < 0 ? -1 : REAL(pread)(descriptor, bytes, allowed, offset);
}

ssize_t pwrite(int descriptor, const void* bytes, size_t n, off_t offset) {
  const CallT call;
  const long allowed = call.system ? call.system->Transfers("pwrite", offset, n) : n;
  const ssize_t put = allowed < 0 ? -1 : REAL(pwrite)(descriptor, bytes, allowed, offset);
  // The journal gets the bytes that reached the file, which may be fewer than n.
  if (call.system && put > 0) {
    call.system->Note(descriptor, EventT::kWrite, offset,
                      std::string_view(static_cast<const char*>(bytes), put));
  }
  return put;
}

int ftruncate(int descriptor, off_t length) noexcept {
  const CallT call;
  const int result = call.Fails("ftruncate") ? -1 : REAL(ftruncate)(descriptor, length);
  // The offset of this event is the new length of the file.
  if (call.system && result == 0) call.system->Note(descriptor, EventT::kTruncate, length);
  return result;
}

int remove(const char* path) noexcept {
  const CallT call;
  const int result = call.Fails("remove") ? -1 : REAL(remove)(path);
  // A file that could not be removed is still there, so nothing is noted.
  if (call.system && result == 0) call.system->Removed(path);
  return result;
}

int fdatasync(int descriptor) { return Sync("fdatasync", descriptor); }
int fsync(int descriptor) { return Sync("fsync", descriptor); }

int fstat(int descriptor, struct stat* facts) noexcept {
  return CallT().Fails("fstat") ? -1 : REAL(fstat)(descriptor, facts);
}

int stat(const char* path, struct stat* facts) noexcept {
  return CallT().Fails("stat") ? -1 : REAL(stat)(path, facts);
}

int access(const char* path, int mode) noexcept {
  return CallT().Fails("access") ? -1 : REAL(access)(path, mode);
}

// A call with a place for the result gets the real time, even from the library.
time_t time(time_t* out) noexcept { return heapWatcher && !out ? kFrozenTime : REAL(time)(out); }

}  // extern "C"
