#pragma once

#include <string>

#include "support/testindex.h"

// Each does what a host might with files that may be damaged in any way. Answers can then be wrong,
// so little is expected beyond a return. True when no call gave a negative status.

// Opens, walks, queries, fetches, deletes, adds and optimises. The partition files of a distributed
// index are in `directory`.
bool ExerciseIndex(const std::string& path, const std::string& directory, const IndexKindT& kind);

bool ExerciseStatistics(const std::string& path);
