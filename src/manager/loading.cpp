// Giving partitions their readers. New readers are first made and checked aside, and then installed
// in a step that cannot fail.
#include "manager/manager.h"

namespace {

// Load reads every partition of a single-file index through LoadPartitions, and those of a
// distributed one through LoadDistributedIndexForRetrieval. ReadEmbedded walks the base file and
// ReadListed opens one file per location, and both end in ReadPartition, which checks the header
// and adds to a local list. InstallLoaded refuses a list with too many records, and Install then
// splices it into `readers` and `partitionFiles_`, which have to keep the same order and length.
// Unload is an Install of nothing over the whole range.
constexpr unsigned long kPartitionBufferSize = 8192;

// The fixed size counts only when both layouts are fixed: sizes 8 and 12 then differ, but are
// ignored when `fixed` is unset in both.
bool StoreAlike(ItemLayoutT a, uint32_t fixedSizeA, ItemLayoutT b, uint32_t fixedSizeB) {
  return a.variable == b.variable && a.fixed == b.fixed && (!a.fixed || fixedSizeA == fixedSizeB);
}

// Whether the partition can be searched and merged together with the index's others.
bool BelongsTo(const PartitionHeader& partition, const IndexHeaderInfoT& index) {
  return partition.indexType == index.indexType &&
         StoreAlike(partition.optionBlock.RecordDataLayout(), partition.fixedRecordDataSize,
                    index.optionBlock.RecordDataLayout(), index.fixedRecordDataSize) &&
         StoreAlike(partition.optionBlock.RecordIDLayout(), partition.fixedRecordIDSize,
                    index.optionBlock.RecordIDLayout(), index.fixedRecordIDSize);
}

}  // namespace

void IndexManagerT::StartRetrievalSession(long* status) {
  // Set only after a load that succeeded, since IsLoaded relies on it for an index without
  // partitions.
  if (Load(status)) retrieving_ = true;
}

void IndexManagerT::EndRetrievalSession(long* status) {
  // With no partitions the caller's status stays as it came, unless a file fails to close.
  if (NumPartitions() != 0) *status = kOk;
  if (!Unload()) *status = kCloseFailed;
}

// An optimisation also leaves the partitions loaded, without a retrieval session.
bool IndexManagerT::IsLoaded() const {
  // Without partitions the sizes agree, 0 and 0, before anything was loaded, so there the flag
  // alone decides.
  return readers.size() == NumPartitions() && (retrieving_ || !readers.empty());
}

bool IndexManagerT::Load(long* status) {
  *status = kOk;
  if (!base_.IsOpen()) return Failure(status, kIndexNotLoaded);
  if (IsLoaded()) return true;
  if (Header().IsDistributed()) {
    LoadDistributedIndexForRetrieval(0, status);
  } else {
    LoadPartitions(status);
  }
  return *status >= 0;
}

// Ends any retrieval session. False when a file did not close.
bool IndexManagerT::Unload() {
  retrieving_ = false;
  OpenPartitionsT none;
  return Install(LoadedFrom(0), none);
}

void IndexManagerT::LoadPartitions(long* status) {
  *status = kOk;
  if (NumPartitions() == 0) return;
  // A writable file is settled before the header's offsets are used, because ReadEmbedded takes
  // them as they stand. A read-only one cannot be settled and goes through Locate instead.
  if (base_.IsDisplaced() && !base_.IsReadOnly() && !base_.Settle(status)) return;
  const IndexHeaderInfoT& header = Header();
  OpenPartitionsT partitions;
  if (!ReadEmbedded(header.firstPartitionOffset, base_.DataEnd(), {0, header.partitionCount},
                    partitions, status)) {
    return;
  }
  // A cross-check of the walk against the header: with data ending at 9000 and a last partition of
  // 1000 bytes, lastPartitionOffset has to be 8000. The early return for no partitions is what
  // makes back() valid.
  if (base_.DataEnd() - partitions.back().reader->header.partitionEnd !=
      header.lastPartitionOffset) {
    return Fail(status, kNotAnIndex);
  }
  InstallLoaded(LoadedFrom(0), partitions, status);
}

void IndexManagerT::LoadDistributedIndexForRetrieval(unsigned long first, long* status) {
  *status = kOk;
  // Both limits are checked before the value is narrowed and subtracted. With 3 loaded and 5
  // listed, a `first` of 3 reads partitions 3 and 4, while 4 would leave a gap and is refused.
  if (first > readers.size() || first > NumPartitions()) return Fail(status, kPartitionNotFound);
  const uint32_t start = first;
  OpenPartitionsT partitions;
  if (!ReadListed({start, Header().partitionCount - start}, partitions, status)) return;
  InstallLoaded(LoadedFrom(start), partitions, status);
}

// Each of these four adds what it reads to `into`.

bool IndexManagerT::ReadPartition(FileClassT& file, uint32_t position, uint32_t number,
                                  OpenPartitionsT& into, long* status) {
  std::unique_ptr<PartitionReaderT> reader(NewReader(number));
  if (!reader) return Failure(status, kOutOfMemory);
  if (!file.Seek(position)) return Failure(status, kSeekFailed);
  reader->ReadHeader(&file, status);
  if (*status < 0) return false;
  if (!BelongsTo(reader->header, Header())) return Failure(status, kNotAnIndex);
  // The file stays null here, which marks a partition in the base file; ReadFileOf fills it in for
  // one with a file of its own.
  into.push_back({nullptr, std::move(reader)});
  return true;
}

// The partitions that fill the base file from `offset` to `end`.
bool IndexManagerT::ReadEmbedded(uint32_t offset, uint32_t end, RangeT expected,
                                 OpenPartitionsT& into, long* status) {
  for (uint32_t number = expected.first; number < expected.End(); ++number) {
    // The data ran out before the expected number of partitions was reached.
    if (offset == end) return Failure(status, kNotAnIndex);
    // Displaced bytes stay put only in a file that we cannot write. In one that we can, they are
    // those of the old index, and this is a look at the new.
    const uint32_t position = base_.IsReadOnly() ? base_.Locate(offset) : offset;
    if (!ReadPartition(base_.File(), position, number, into, status)) return false;
    const uint32_t length = into.back().reader->header.partitionEnd;
    // Compared by subtraction, as offset + length could wrap in 32 bits. At offset 4580 with an
    // end of 6000, 1420 bytes remain, so a partitionEnd of 1500 is refused.
    if (length > end - offset) return Failure(status, kNotAnIndex);
    offset += length;
  }
  // Bytes left over after the last expected partition are as wrong as missing ones.
  if (offset != end) return Failure(status, kNotAnIndex);
  return true;
}

bool IndexManagerT::ReadFileOf(const std::string& path, uint32_t number, OpenPartitionsT& into,
                               long* status) {
  auto file = std::make_unique<FileClassT>(path.c_str());
  if (!file->Open(kReadFile) || !file->SetBuff(nullptr, kPartitionBufferSize)) {
    return Failure(status, kOpenFailed);
  }
  if (!ReadPartition(*file, 0, number, into, status)) return false;
  // The reader was given the address of this FileClassT. Moving the unique_ptr hands over
  // ownership and leaves the object where it is.
  into.back().file = std::move(file);
  return true;
}

bool IndexManagerT::ReadListed(RangeT range, OpenPartitionsT& into, long* status) {
  std::string location;
  for (uint32_t number = range.first; number < range.End(); ++number) {
    // The two strings are joined as they are, so a base directory has to bring its own trailing
    // separator.
    if (!base_.ReadLocation(number, location, status) ||
        !ReadFileOf(baseDirectory_ + location, number, into, status)) {
      return false;
    }
  }
  return true;
}

IndexManagerT::RangeT IndexManagerT::LoadedFrom(uint32_t first) const {
  return {first, static_cast<uint32_t>(readers.size() - first)};
}

// Counts in 64 bits what CountRecsBeforePartitions will later add up in 32. With 4,000,000,000
// records loaded, replacing 100,000,000 by 500,000,000 gives 4,400,000,000, more than 32 bits
// hold.
bool IndexManagerT::FitsRecordNumbers(RangeT replaced, const OpenPartitionsT& partitions) const {
  uint64_t records = recordCount;
  for (uint32_t i = replaced.first; i < replaced.End(); ++i) {
    records -= readers[i]->header.partitionRecords;
  }
  for (const OpenPartitionT& partition : partitions) {
    records += partition.reader->header.partitionRecords;
  }
  return Fits32(records);
}

void IndexManagerT::InstallLoaded(RangeT replaced, OpenPartitionsT& partitions, long* status) {
  if (!FitsRecordNumbers(replaced, partitions)) return Fail(status, kNotAnIndex);
  // By now the new readers are in place, so this status does not mean that the old ones are back.
  if (!Install(replaced, partitions)) *status = kCloseFailed;
}

// Allocates nothing. False when a file that was replaced did not close.
bool IndexManagerT::Install(RangeT replaced, OpenPartitionsT& partitions) {
  // Readers go before the files that they read from.
  auto reader = readers.erase(readers.begin() + replaced.first, readers.begin() + replaced.End());
  auto file = partitionFiles_.begin() + replaced.first;
  bool closed = true;
  // `&=` does not short-circuit, so the remaining files are still closed after one has failed. A
  // null entry has nothing to close.
  for (uint32_t i = 0; i < replaced.count; ++i) closed &= !file[i] || file[i]->Close();
  file = partitionFiles_.erase(file, file + replaced.count);

  for (OpenPartitionT& partition : partitions) {
    // insert returns the place of the new element, and the + 1 moves past it, so the partitions
    // keep their order.
    reader = readers.insert(reader, std::move(partition.reader)) + 1;
    file = partitionFiles_.insert(file, std::move(partition.file)) + 1;
  }
  CountRecsBeforePartitions();
  // The deleter hears only of growth beyond the highest count so far: after 100, a count of 130
  // reports 30. Unloading leaves recordsOnLine_ alone, so loading the same partitions again
  // reports nothing.
  if (recordCount > recordsOnLine_) {
    deleter.BringRecordsOnLine(recordCount - std::exchange(recordsOnLine_, recordCount));
  }
  return closed;
}

// Has to run after any change to `readers`. Partitions of 100, 50 and 30 records get the bases 0,
// 100 and 150, and recordCount becomes 180.
void IndexManagerT::CountRecsBeforePartitions() {
  uint32_t number = 0;
  recordCount = 0;
  for (const auto& reader : readers) {
    reader->partitionNumber = number++;
    reader->recordBase = recordCount;
    recordCount += reader->header.partitionRecords;
  }
}
