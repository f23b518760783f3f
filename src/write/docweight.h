#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "storage/fileclas.h"
#include "write/keyview.h"

// Works out each record's weight and word count, and writes them to the two per-record tables.
//
// Terms are told apart by a hash, and a record's words stop counting when one finds no slot. Both
// show in the stored weights, so the hash and the order of probing are part of the format.
class ZARN_API DocWeightCalculatorT {
 public:
  DocWeightCalculatorT(unsigned long tableSize, long* status);
  ~DocWeightCalculatorT();

  // Both are borrowed, and either may be null.
  void SetOutputFiles(FileClassT* weights, FileClassT* wordCounts);
  void Reset();

  void AddWordForDocumentWeight(const unsigned char* word, unsigned long length);
  void AddKey(KeyViewT key);

  // Ends the record. `mode` is a WeightModeT. A record without words is stored as having one.
  void CalculateDocumentWeight(float* weight, unsigned long* wordCount, int mode, long* status);
  // The same, but only for a record that has words.
  void CalculateFinalDocumentWeight(float* weight, unsigned long* wordCount, int mode,
                                    long* status);

  float minimumWeight;
  float maximumWeight;

 private:
  struct TermT {
    uint32_t hash = 0;  // 0 in an empty slot
    uint32_t count = 0;
  };

  void Count(uint32_t hash);
  size_t SlotOf(uint32_t number) const;
  float Weight(int mode) const;
  void ForgetRecord();

  std::vector<TermT> table_;
  uint64_t reciprocal_;         // of the table's size, times 2^32
  std::vector<uint32_t> used_;  // slots in the order of taking, which is the order of summing
  size_t terms_ = 0;
  size_t words_ = 0;
  bool full_ = false;
  std::array<float, 64> logWeights_;  // of the counts that nearly all terms have
  FileClassT* weightFile_ = nullptr;
  FileClassT* wordCountFile_ = nullptr;
};
