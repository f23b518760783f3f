#pragma once

#include <map>
#include <string>
#include <vector>

#include "fuzz/samples.h"

// The files of a sample, kept in memory so that they can be damaged again and again.
class SpecimenT {
 public:
  enum FormT {
    kIndex,
    kInterrupted,  // a single-file index whose last change stopped half way
    kStatistics,   // only the statistics file of the index
  };
  using FilesT = std::map<std::string, std::string>;  // contents by name
  struct SpotT {
    std::string file;
    size_t offset;
  };

  SpecimenT(const ScratchT& scratch, const SampleT& sample, FormT form = kIndex);

  const FilesT& Files() const { return files_; }
  // Every byte, but for the inside of a long run of padding.
  const std::vector<SpotT>& Spots() const { return spots_; }

  // Puts these files on the disk and works with them. True when no call failed.
  bool Exercise(const FilesT& files) const;

 private:
  void Collect();
  void Clear() const;

  const ScratchT& scratch_;
  IndexKindT kind_;
  FormT form_;
  FilesT files_;
  std::vector<SpotT> spots_;
};
