/*
 * Builds a sample index once on the disk, reads its files into memory and empties the directory.
 * Each exercise then writes a set of files there, works with them and empties it again, so no run
 * meets what another left. The places worth damaging are listed once, from the undamaged files.
 */
#include "fuzz/specimen.h"

#include "fuzz/exercise.h"
#include "manager/header.h"

namespace {

constexpr char kBaseName[] = "index";
constexpr char kStatisticsName[] = "statistics";
constexpr size_t kShortestPadding = 200;
constexpr size_t kPaddingEdge = 4;

// Has the header say that all the data lies in a copy at the end of the file.
void Displace(std::string& base) {
  constexpr uint64_t kDataStart = kHeaderPosition + kHeaderBlockSize;
  constexpr size_t kHomeField = 32, kStageField = 40, kStateField = 52;
  const uint64_t stage = base.size();
  // The copy must be made before the original is filled with zeros. It also may move the string,
  // so the header pointer is taken only afterwards.
  base += base.substr(kDataStart);
  std::fill(&base[kDataStart], &base[stage], '\0');
  auto* const header = reinterpret_cast<unsigned char*>(&base[kHeaderPosition + sizeof(uint32_t)]);
  StoreBigEndian(header + kHomeField, kDataStart);
  StoreBigEndian(header + kStageField, stage);
  StoreBigEndian(header + kStateField, uint32_t{kDisplacedState});
}

}  // namespace

SpecimenT::SpecimenT(const ScratchT& scratch, const SampleT& sample, FormT form)
    : scratch_(scratch), kind_(sample.kind), form_(form) {
  {
    // The block ends the life of the index before Collect reads its files.
    TestIndexT index(scratch, kind_, kBaseName);
    Fill(index, sample);
    if (form == kStatistics) {
      Must(ftOutputStatsFile, index, AsBytes(scratch.Path(kStatisticsName).c_str()));
    }
  }
  Collect();
  Clear();
}

void SpecimenT::Collect() {
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
    const std::string name = entry.path().filename();
    if (entry.is_regular_file() && (form_ != kStatistics || name == kStatisticsName)) {
      files_[name] = ReadWholeFile(entry.path());
    }
  }
  // Comes before the spots are listed, so that they cover the moved data and the changed header.
  if (form_ == kInterrupted) Displace(files_[kBaseName]);

  for (const auto& [name, bytes] : files_) {
    for (size_t start = 0, end; start < bytes.size(); start = end) {
      // Finds the end of a run of equal bytes, whatever their value. The search gives npos for the
      // last run, which the minimum turns into the size.
      end = std::min(bytes.find_first_not_of(bytes[start], start), bytes.size());
      const bool padding = end - start >= kShortestPadding;
      for (size_t offset = start; offset < end; ++offset) {
        // Jumps over the inside of a long run. In one of 300 bytes from offset 0, the spots are 0
        // to 3 and 296 to 299.
        if (padding && offset == start + kPaddingEdge) offset = end - kPaddingEdge;
        spots_.push_back({name, offset});
      }
    }
  }
}

void SpecimenT::Clear() const {
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
    if (entry.is_regular_file()) std::filesystem::remove(entry);
  }
}

bool SpecimenT::Exercise(const FilesT& files) const {
  for (const auto& [name, bytes] : files) WriteWholeFile(scratch_.Path(name), bytes);
  const bool worked = form_ == kStatistics
                          ? ExerciseStatistics(scratch_.Path(kStatisticsName))
                          : ExerciseIndex(scratch_.Path(kBaseName), scratch_.Path(), kind_);
  // No temporary file may remain, even when a call has failed.
  EXPECT_EQ(scratch_.TempFileCount(), 0);
  // Also removes what the run itself wrote, such as the "words" file and new partitions.
  Clear();
  return worked;
}
