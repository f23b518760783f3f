/*
 * Converts an index header between its fields in memory and its form on disk, and works out sizes
 * that follow from those fields. Reading and encoding share one template, so the field order is
 * written down once and cannot differ between them. An encoded block is the magic word followed by
 * two identical copies; Read takes in a single copy and expects the file to stand just after the
 * magic word.
 */
#include "manager/header.h"

#include <ctime>

#include "storage/bytes.h"
#include "storage/fields.h"

namespace {

// A deleted-record block has a magic word, a version and a count before its numbers.
constexpr uint64_t kDeletedBlockHeadWords = 3;

// Like FieldWriterT, but into memory.
struct FieldEncoderT {
  // Moves on with each value. No end is checked, so the buffer must have room for everything put
  // into it.
  unsigned char* next;

  void Long(uint32_t value) { Put(value); }
  // Offsets are 32 bits in memory but take 8 bytes on disk: 258 is written as six zero bytes, then
  // 1 and 2.
  void Offset(uint32_t value) { Put(uint64_t{value}); }

  template <class T>
  void Put(T value) {
    StoreBigEndian(next, value);
    next += sizeof value;
  }
};

// This order is the file format, so moving a field makes existing indexes unreadable. Ten 4-byte
// and five 8-byte fields take 80 bytes, and the option words come on top.
template <class Fields, class Header>
void Transfer(Fields& fields, Header& header) {
  fields.Long(header.stamp);
  fields.Long(header.partitionCount);
  fields.Offset(header.firstPartitionOffset);
  fields.Offset(header.lastPartitionOffset);
  fields.Offset(header.endOfPartitionData);
  fields.Offset(header.deletedBlockOffset);
  fields.Offset(header.endOfDeletedBlock);
  fields.Long(header.deletedCount);
  fields.Long(header.state);
  fields.Long(header.indexType);
  fields.Long(header.created);
  fields.Long(header.modified);
  for (auto& word : header.optionBlock.words) fields.Long(word);
  fields.Long(header.fixedRecordDataSize);
  fields.Long(header.fixedRecordIDSize);
  // Last on purpose of the layout: Stamp gives it the same value as the first field, so a copy
  // whose two stamps differ did not come from one complete write.
  fields.Long(header.closingStamp);
}

}  // namespace

// On failure some fields may already have been replaced, so the header must not be used.
bool IndexHeaderInfoT::Read(FileClassT& file) {
  FieldReaderT fields{file};
  Transfer(fields, *this);
  return fields.ok;
}

std::array<unsigned char, kHeaderBlockSize> IndexHeaderInfoT::Encode(uint32_t magic) const {
  // Starts uninitialised: the magic word and two copies have to fill kHeaderBlockSize exactly.
  // WriteCopies also relies on the layout when it skips the magic word.
  std::array<unsigned char, kHeaderBlockSize> block;
  FieldEncoderT fields{block.data()};
  fields.Long(magic);
  Transfer(fields, *this);
  Transfer(fields, *this);
  return block;
}

uint64_t IndexHeaderInfoT::DataEnd(uint32_t dataStart, uint32_t magic) const {
  // A distributed index holds a table of locations here: from 100, three entries of 20 bytes end
  // at 160. The product is widened so that it cannot wrap at 32 bits.
  if (IsDistributed()) return dataStart + uint64_t{partitionCount} * LocationSizeOf(magic);
  return partitionCount == 0 ? dataStart : endOfPartitionData;
}

uint64_t IndexHeaderInfoT::DeletedBytesInUse() const {
  // Five deleted records take (3 + 5) * 4 = 32 bytes. With none there is no block at all, so the
  // result is 0 and not the 12 bytes of an empty head.
  return deletedCount == 0 ? 0 : (kDeletedBlockHeadWords + deletedCount) * sizeof(uint32_t);
}

uint32_t CurrentTime() { return static_cast<uint32_t>(std::time(nullptr)); }
