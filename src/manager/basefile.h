#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "manager/header.h"
#include "storage/fileclas.h"

class ZarnRecordDeleterT;

// The base file of an index, and what its header says. BaseChangeT is the way to change it.
//
// The header on disk always describes a whole index. When a change must write over bytes that are
// in use, it first copies them to the end of the file and says so in the header: they are then
// displaced. Such a header has kDisplacedState, with their home in deletedBlockOffset and the place
// of the copy in endOfDeletedBlock. Header() never shows this; Locate() accounts for it.
class BaseFileT {
 public:
  // Writes a new file and closes it again.
  void Create(const char* path, const IndexHeaderInfoT& header, long* status);
  // Takes over an open file and reads its header. After a failure there is no file.
  bool Adopt(std::unique_ptr<FileClassT> file, uint32_t headerPosition, long* status);
  // There is no file afterwards, even when this fails. The magic word is kept for the next Create.
  bool Close();

  bool IsOpen() const { return file_ != nullptr; }
  bool IsReadOnly() const { return file_->IsReadOnly(); }
  FileClassT& File() const { return *file_; }
  const IndexHeaderInfoT& Header() const { return header_; }

  uint32_t LocationSize() const { return LocationSizeOf(magic_); }
  uint32_t LocationOffset(uint32_t partition) const {
    return DataStart() + partition * LocationSize();
  }
  // Where the partitions or their locations end, and the deleted-record block begins.
  uint32_t DataEnd() const { return header_.DataEnd(DataStart(), magic_); }
  // Where the byte that belongs at `offset` lies at present.
  uint32_t Locate(uint32_t offset) const;

  // A failure leaves the header as it was.
  bool ReadHeader(long* status);
  // Adds the stored deletions to the set.
  bool ReadDeleted(ZarnRecordDeleterT& deleter, long* status);
  bool ReadLocation(uint32_t partition, std::string& location, long* status);

  // Undoes what a failed or interrupted change left behind. Nothing else may be written before.
  bool Settle(long* status);
  bool IsSettled() const { return !displaced_ && !headerInDoubt_; }
  bool IsDisplaced() const { return displaced_.has_value(); }

  // Notes in the header that an indexing session has begun.
  bool MarkAdding();

  // None of these three syncs. The header once more, in its place.
  bool WriteHeader();
  // The same at the file's position, which becomes its place.
  bool WriteHeaderHere();
  // Stamps any header, and writes its two copies at the file's position.
  bool WriteCopies(IndexHeaderInfoT& header);

  uint32_t stampFloor = 0;  // every stamp is later than this

 private:
  friend class BaseChangeT;

  // Everything from `home` to the end of what is in use lies at `stage` instead.
  struct DisplacementT {
    uint32_t home;
    uint32_t stage;
  };
  using OptionalDisplacementT = std::optional<DisplacementT>;

  uint32_t DataStart() const { return headerPosition_ + kHeaderBlockSize; }
  // The end of the bytes in use, when they are at home.
  uint32_t LiveEnd() const { return DataEnd() + header_.DeletedBytesInUse(); }

  bool Accept(uint32_t magic, IndexHeaderInfoT header, long* status);
  void Stamp(IndexHeaderInfoT& header) const;
  bool WriteHeader(IndexHeaderInfoT header, OptionalDisplacementT displaced, uint32_t magic);
  bool Publish(const IndexHeaderInfoT& header, OptionalDisplacementT displaced);
  bool CopyWithin(uint32_t from, uint32_t to, uint32_t length);
  void CutTo(uint32_t length);

  std::unique_ptr<FileClassT> file_;
  IndexHeaderInfoT header_;
  OptionalDisplacementT displaced_;
  bool headerInDoubt_ = false;  // a header write failed: the disk may hold that header or this one
  uint32_t headerPosition_ = kHeaderPosition;
  uint32_t magic_ = kIndexHeaderMagic1;
};
