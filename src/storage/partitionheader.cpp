/*
 * Reads, writes and checks the header of a partition, with the dictionary's header embedded in it.
 * Reading and writing both run through Transfer, whose sequence of calls is the file format, so
 * the two directions cannot drift apart. Reading does not judge what it finds; IsSound does that
 * for the section positions before they are relied on.
 */
#include "storage/partitionheader.h"

#include <cmath>

#include "storage/fields.h"
#include "storage/postings.h"
#include "storage/readtree.h"
#include "storage/writetre.h"

namespace {

constexpr uint16_t kVersion = 1;
constexpr int kReservedOffsets = 35;

// `dictionary` reads or writes the dictionary's header. A value that is no field of the header is
// a constant that no reader looks at.
template <class Fields, class Header, class Dictionary>
bool Transfer(Fields fields, Header& header, Dictionary dictionary) {
  // Order and width both count: moving, adding or removing a call shifts everything after it, in
  // files that already exist as well.
  fields.Long(uint32_t{kPartitionHeaderMagic});
  fields.Short(uint16_t{kVersion});
  fields.Short(header.indexType);
  fields.Short(header.hasWords);
  // The dictionary works at the file's current position, and is left out once an earlier field has
  // failed.
  fields.ok = fields.ok && dictionary();
  fields.Offset(header.postingsStart);
  fields.Offset(header.postingsLength);
  fields.Long(header.wordCount);
  fields.Short(header.hasWeights);
  fields.Offset(header.docWeightListStart);
  fields.Offset(header.docWeightListLength);
  fields.Offset(header.weightTableStart);
  fields.Offset(header.weightTableLength);
  fields.Float(header.minimumDocWeight);
  fields.Float(header.maximumDocWeight);
  fields.Float(header.docWeightStep);
  fields.Offset(header.wordCountTableStart);
  fields.Long(1);
  fields.Long(header.partitionRecords);
  fields.Short(0);
  fields.Offset(0);
  fields.Long(0);
  for (int i = 0; i < 3; ++i) fields.Short(uint16_t{kRecordsPerSegment});
  fields.Short(uint16_t{kHitsPerSegment});
  fields.Offset(header.recordDataPointerStart);
  fields.Offset(header.recordDataStart);
  fields.Offset(0);
  fields.Long(header.fixedRecordDataSize);
  fields.Offset(header.recordIDPointerStart);
  fields.Offset(header.recordIDStart);
  fields.Long(header.fixedRecordIDSize);
  for (auto& word : header.optionBlock.words) fields.Long(word);
  // These hold space, so that partitionEnd keeps its place at the end.
  for (int i = 0; i < kReservedOffsets; ++i) fields.Offset(0);
  fields.Offset(header.partitionEnd);
  return fields.ok;
}

}  // namespace

bool PartitionHeader::Read(FileClassT& file, ReadBTreeT& dictionary) {
  return Transfer(FieldReaderT{file}, *this, [&] { return dictionary.ReadHeader(&file); });
}

bool PartitionHeader::WriteBlank(FileClassT& file, WriteBTreeT& dictionary) const {
  return Transfer(FieldWriterT{file}, *this, [&] { return dictionary.WriteBlankHeader(&file); });
}

bool PartitionHeader::WriteFull(FileClassT& file, WriteBTreeT& dictionary) const {
  // The dictionary is given no file here. It has to write to this same file, and exactly as many
  // bytes as its blank header took, or the fields after it land elsewhere.
  return Transfer(FieldWriterT{file}, *this, [&] { return dictionary.WriteFullHeader(); });
}

bool PartitionHeader::IsSound() const {
  const auto holds = [this](uint32_t start, uint64_t length) {
    // The start is compared with the end first, so the subtraction cannot wrap. With an end of
    // 10000, a start of 9000 holds 1000 bytes but not 1001.
    return start >= kPartitionHeaderSize && start <= partitionEnd && length <= partitionEnd - start;
  };
  // Widened to 64 bits, because 1073741824 records of 4 bytes would come to 0 in 32.
  const uint64_t records = partitionRecords;
  const auto holdsItems = [&](ItemLayoutT layout, uint32_t pointers, uint32_t items,
                              uint32_t size) {
    // In the fixed layout the items themselves begin where the table of pointers would.
    if (layout.fixed) return holds(pointers, records * size);
    return !layout.variable ||
           (holds(pointers, (records + 1) * layout.pointerSize) && holds(items, 0));
  };
  // Sections that the flags declare absent are not checked, so their positions may hold anything.
  // The table of a variable layout has one pointer more than there are records: 100 records with
  // 4-byte pointers need 404 bytes. The item section is checked only for where it begins, since no
  // length is stored for it.
  return IsIndexMode(indexType) && partitionEnd >= kPartitionHeaderSize && records < UINT32_MAX &&
         (!hasWords || holds(postingsStart, postingsLength)) &&
         (!hasWeights || (holds(docWeightListStart, docWeightListLength) &&
                          holds(wordCountTableStart, records * sizeof(uint32_t)) &&
                          holds(weightTableStart, weightTableLength))) &&
         holdsItems(optionBlock.RecordDataLayout(), recordDataPointerStart, recordDataStart,
                    fixedRecordDataSize) &&
         holdsItems(optionBlock.RecordIDLayout(), recordIDPointerStart, recordIDStart,
                    fixedRecordIDSize);
}

// Gives the factor that leads from minimum to maximum in kWeightCodes equal multiplications; with
// 4 codes, a range of 1 to 16 would give 2. Both weights have to be above 0, and equal ones give
// 1.
float DocWeightStep(float minimum, float maximum) {
  return static_cast<float>(std::pow(double{maximum} / minimum, 1.0 / kWeightCodes));
}
