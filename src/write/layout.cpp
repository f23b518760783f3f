// The partition file: its header, the dictionary, and the other sections in their order.
#include <cstdio>

#include "storage/progress.h"
#include "write/compressor.h"

namespace {

// Holds references, so that filling in start and length during the copy changes the header itself,
// and Delete acts on the compressor's own file.
struct SectionT {
  TempFileT& file;
  uint32_t& start;
  uint32_t* length = nullptr;  // null when the header has no field for it
};

}  // namespace

bool IndexCompressorT::WriteBlankHeader(FileClassT* file) {
  outputFile = file;
  // Kept because WriteFullHeader comes back here once the sections are in place.
  headerPosition_ = file->GetPosition();
  return header.WriteBlank(*file, dictionaryWriter);
}

bool IndexCompressorT::CopyDataToDataFile(unsigned long* progress, unsigned long progressEnd,
                                          long* status) {
  *status = kOk;
  if (!outputFile || !dictionaryWriter.CopyDataToDataFile()) return false;
  const SectionT sections[] = {
      {postingsFile, header.postingsStart, &header.postingsLength},
      {wordCountFile, header.wordCountTableStart},
      {docWeightIndexFile, header.docWeightListStart, &header.docWeightListLength},
      {weightFile, header.weightTableStart, &header.weightTableLength},
      {recordDataPointerFile, header.recordDataPointerStart},
      {recordDataFile, header.recordDataStart},
      {recordIDPointerFile, header.recordIDPointerStart},
      {recordIDFile, header.recordIDStart}};
  const auto lengthOf = [](const SectionT& section) {
    return section.file ? static_cast<double>(section.file->GetLength()) : 0;
  };
  // Summed before the copying, which deletes the files one after another.
  double total = 0;
  for (const SectionT& section : sections) total += lengthOf(section);

  for (const SectionT& section : sections) {
    // A section without a file is passed over, and its header fields stay as they were.
    if (section.file) {
      const unsigned long end = ProgressT(progress, progressEnd).At(lengthOf(section), total);
      section.start = outputFile->GetPosition();
      if (!outputFile->CopyAll(section.file.Get(), 0, progress, end)) return false;
      // Taken from the output's position before and after the copy: a section that runs from 1000
      // to 1600 gets start 1000 and length 600.
      if (section.length) *section.length = outputFile->GetPosition() - section.start;
      // Deleted right after its copy, so that no more than one of these sections takes up disk
      // space twice.
      if (!section.file.Delete()) return false;
    }
#ifndef NDEBUG
    if (&section.file == &recordDataPointerFile) {
      std::printf("\nRecord Info Table 2: %d", static_cast<int>(outputFile->GetPosition()));
    }
#endif
  }
  return true;
}

bool IndexCompressorT::WriteFullHeader() {
  if (!outputFile) return false;
  // Read before the seek, which moves the position away from the end of the last section.
  header.partitionEnd = outputFile->GetPosition();
  return outputFile->Seek(headerPosition_) && header.WriteFull(*outputFile, dictionaryWriter);
}
