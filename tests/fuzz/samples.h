#pragma once

#include <string>
#include <vector>

#include "support/testindex.h"

// Sound indexes to ask and to damage. The words are "a" to "e", from frequent to rare, and a few
// that begin with "ab"; the field is "t" and the number "n"; the first identifiers are "i0", "i1".
struct SampleT {
  IndexKindT kind;
  std::vector<unsigned> partitions = {4, 2};  // the records of each
  unsigned longWords = 0;                     // eighteen of them fill a page of the dictionary
};

// Also deletes a record of the first partition, and one of the last.
void Fill(TestIndexT& index, const SampleT& sample);

TestRecordsT SampleRecords(unsigned count, unsigned longWords = 0);
std::string LongWord(unsigned number);
