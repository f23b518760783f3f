#include "fuzz/workplace.h"

#include <unistd.h>

extern "C" int fsync(int) { return 0; }
extern "C" int fdatasync(int) { return 0; }

ScratchT MakeWorkplace() {
  constexpr char kInMemory[] = "/dev/shm";
  if (access(kInMemory, W_OK) == 0) setenv("TMPDIR", kInMemory, /*overwrite=*/0);
  return ScratchT();
}
