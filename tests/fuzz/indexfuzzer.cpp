/*
 * Turns the fuzzer's bytes into damage to index files held in memory, then works with the result.
 * The first byte picks a specimen, and the rest is read as one edit after another until it runs
 * out. Edits go to a copy, so the specimens stay whole from input to input. The outcome of the
 * exercise is ignored, as damage may or may not be noticed. The constructor proves that each
 * specimen passes undamaged.
 */
#include "fuzz/fuzzers.h"
#include "fuzz/input.h"

namespace {

enum EditT { kFlipBit, kSetByte, kAddToByte, kSetLong, kFill, kCopy, kOverwrite, kCut, kEditCount };

constexpr size_t kLongestEdit = 32;

// What would reach beyond the end of the file is left out.
void Overwrite(std::string& file, size_t offset, std::string_view bytes) {
  // The offset must lie inside the file, which ApplyEdit checks. Four bytes at offset 6 of an
  // eight-byte file write two.
  bytes.copy(&file[offset], file.size() - offset);
}

void ApplyEdit(const SpecimenT& specimen, InputT& input, SpecimenT::FilesT& files) {
  const auto takeSpot = [&] { return specimen.Spots()[input.Number(2) % specimen.Spots().size()]; };
  const auto edit = static_cast<EditT>(input.Byte() % kEditCount);
  const auto [name, offset] = takeSpot();
  std::string& file = files[name];
  // Spots come from the undamaged files, and an earlier kCut may have made this one shorter.
  if (offset >= file.size()) return;
  if (edit == kCut) return file.resize(offset);
  if (edit == kSetLong) return Overwrite(file, offset, input.Take(sizeof(uint32_t)));

  // One byte serves as both value and length. 133 gives a length of 1 + 5 = 6, flips bit 5, or
  // fills with 0xFF because its high bit is set. For kAddToByte it gives 5 - 8 = -3, out of a
  // range from -8 to 7.
  const uint8_t value = input.Byte();
  const size_t length = 1 + value % kLongestEdit;
  if (edit == kFlipBit) file[offset] ^= 1 << value % 8;
  if (edit == kSetByte) file[offset] = value;
  if (edit == kAddToByte) file[offset] += value % 16 - 8;
  if (edit == kFill) Overwrite(file, offset, std::string(length, value & 0x80 ? '\xFF' : '\0'));
  if (edit == kOverwrite) Overwrite(file, offset, input.Take(length));
  if (edit == kCopy) {
    const SpecimenT::SpotT source = takeSpot();
    // Copies from the undamaged files, where the source offset is sure to exist whatever earlier
    // edits have cut.
    Overwrite(file, offset, specimen.Files().at(source.file).substr(source.offset, length));
  }
}

}  // namespace

IndexFuzzerT::IndexFuzzerT() {
  const auto add = [&](const SampleT& sample, SpecimenT::FormT form = SpecimenT::kIndex) {
    const SpecimenT& specimen = specimens_.emplace_back(scratch_, sample, form);
    EXPECT_TRUE(specimen.Exercise(specimen.Files())) << "sample " << specimens_.size();
  };
  // Small ones, where most bytes are headers and stored items.
  add({{WordMode, {kParamVariableRecordData, kParamVariableRecordID}}, {4, 3, 2}});
  add({{WordMode, {kParamDistributed, kParamLogWeight}, 5, 3}, {20, 3, 2}});
  add({{IdfMode,
        {kParamLogWeight, kParamVariableRecordData, kParamRecordDataPointerOffset,
         kParamVariableRecordID, kParamRecordIDPointerLong}}});
  add({{RecordMode, {kParamDistributed, kParamVariableRecordData}, 0, 2}});
  add({{RecordMode}}, SpecimenT::kInterrupted);
  // Lists that lie outside the dictionary and have skip headers, and more than one leaf.
  add({{WordMode}, {120, 2}, 20});
  add({{IdfMode, {kParamDistributed}}, {2, 300}});
  add({{RecordMode}, {600, 2}, 40});
  // A tree of three levels.
  add({{RecordMode}, {4}, 400}, SpecimenT::kStatistics);
}

void IndexFuzzerT::Run(std::string_view bytes) const {
  InputT input(bytes);
  const SpecimenT& specimen = specimens_[input.Byte() % specimens_.size()];
  // Each edit takes at least the byte for its kind, so the loop below ends.
  SpecimenT::FilesT files = specimen.Files();
  while (!input.IsEmpty()) ApplyEdit(specimen, input, files);
  specimen.Exercise(files);
}
