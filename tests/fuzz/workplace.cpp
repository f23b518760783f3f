/*
 * Turns syncing into an instant success and asks for memory before making a scratch directory.
 */
#include "fuzz/workplace.h"

#include <unistd.h>

extern "C" int fsync(int) { return 0; }
extern "C" int fdatasync(int) { return 0; }

ScratchT MakeWorkplace() {
  PreferScratchInMemory();
  return ScratchT();
}
