// The steps of a merge one at a time, for hosts. The library's own merge does not call them.
#include <cstdio>

#include "write/merge.h"

// Gives 0 at the end of the data as well, which a caller cannot tell from a stored zero byte.
unsigned char RunT::NextByte() {
  if (Held() == 0) ReadNextBlock();
  return Held() > 0 ? *next_++ : 0;
}

// Writes the sums, as HeapTopRun leaves them, and not the entry's own counts.
bool RunT::WriteWord(unsigned long* bytes) {
  *bytes = key_[0] + sizeof sums;
  return output_->WriteWord(key_) && output_->WriteWordRec(&sums);
}

bool RunT::WriteIndex(unsigned long* bytes) {
  *bytes = counts_.postingBytes;
  bool written = true;
  const auto write = [&](auto piece) {
    // Once a write has failed, the remaining pieces are skipped and the failure is kept for the
    // result.
    written = written && output_->Write(piece.data(), piece.size());
  };
  return TakePostings(1, write) && written;
}

int RunT::Compare(const void* a, const void* b) { return pstrcmp(a, b); }

// Comparing has a side effect. On equal keys the run of lower order wins and takes over the
// other's sums and ties: 1 tie against 2 leaves the winner with 3. Comparing the same pair again
// would count the loser twice.
bool RunT::operator<(RunT& other) {
  if (const int order = Compare(key_, other.key_); order != 0) return order < 0;
  const bool wins = order_ < other.order_;
  RunT& winner = wins ? *this : other;
  const RunT& loser = wins ? other : *this;
  winner.sums.Add(loser.sums);
  winner.ties += loser.ties;
  return wins;
}

bool RunT::operator>(RunT& other) { return other < *this; }

RunT* MergeT::HeapTopRun() {
  RunT* const top = Winner().run;
  if (!top) return nullptr;
  // Started afresh, so that a repeated call gives the same result. The loop meets the winner
  // itself too, so ties is at least 1, and 3 when two other readers stand on its key.
  top->sums = {};
  top->ties = 0;
  for (const HeadT& head : heads_) {
    if (!head.run || RunT::Compare(head.run->Key(), top->Key()) != 0) continue;
    top->sums.Add(head.run->Counts());
    ++top->ties;
  }
  return top;
}

unsigned long MergeT::ShrinkBlockSize(unsigned long size) {
  return size <= kMinBlockSize ? kMinBlockSize : size - kBlockStep;
}

// Having no output pair counts as success, since there is nothing to close.
bool MergeT::CloseDataFiles() { return !output_ || output_->Close(); }
FileClassT* MergeT::GetOutputIndexFile() { return output_ ? output_->GetRunFile() : nullptr; }
FileClassT* MergeT::GetOutputLogFile() const { return output_ ? output_->GetLogFile() : nullptr; }

// Also sets the error flag, which stays set after the report. The message has to end with a NUL.
void RUNCHECKER::PrintError(const unsigned char* message) {
  std::printf("\n*********** MERGE FILE ERROR REPORT ***************");
  std::printf("\n*  Last Word Length %d", lastWord[0]);
  std::printf("\n*  Last Word :");
  PrintPascalString(lastWord);
  std::printf("\n*  Last Record Num : %ld  Last Word Num : %ld", lastRecord, lastWordNumber);
  std::printf("\n*  Current Word Length :%d", currentWord[0]);
  std::printf("\n*  Current Word :");
  PrintPascalString(currentWord);
  std::printf("\n   Current Record : %ld   CurrentWord : %ld", currentRecord, currentWordNumber);
  std::printf("\n*  ERROR: %s", AsChars(message));
  std::printf("\n****************************************************");
  error = true;
}
