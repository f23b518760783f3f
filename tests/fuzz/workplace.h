#pragma once

#include "support/scratch.h"

// A scratch directory, in memory if the system has a place for that. A program that uses one does
// not sync: these files need not outlive a power cut, and there are very many of them.
ScratchT MakeWorkplace();
