#pragma once

#include <array>
#include <memory>

#include "read/decompressor.h"
#include "read/reader.h"

// What one term adds to a record's score. Logarithms are worked out once for each term, each small
// frequency and each code of a document weight, not for each record.
class TermWeightT {
 public:
  // `totalRecords` are those of the whole index, deleted ones included.
  TermWeightT(int weightMode, uint32_t totalRecords);

  // How rare a term that so many records hold is: an argument of Of.
  double Rarity(uint32_t records) const;

  // Each is false with a negative status on failure. A partition's records come in ascending order.
  bool StartPartition(PartitionReaderT& reader, long* status);
  bool StartRecord(uint32_t record, long* status);

  // The weight of a term that occurs `frequency` times in the current record.
  float Of(uint32_t frequency, double rarity) const;

 private:
  static constexpr uint32_t kTabledFrequencies = 16;

  // What the formulas take from a record's document weight.
  struct DocumentT {
    bool known = false;
    double base = 0;
    double divisor = 0;  // 0: the frequency does not count
  };

  double Damped(uint32_t frequency) const;
  DocumentT Describe(float weight) const;

  int weightMode_;
  uint32_t totalRecords_;
  std::array<double, kTabledFrequencies> damped_;
  std::unique_ptr<IndexDecompressorT> weightReader_;  // null where there are no weights to read
  std::array<DocumentT, kWeightCodes> documents_;
  DocumentT document_;
};
