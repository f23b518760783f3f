// Where the partitions of a distributed index lie.
#include <cstring>

#include "manager/basechange.h"
#include "manager/manager.h"
#include "manager/params.h"

// Keeps the base directory that locations are appended to, and edits the table of locations in the
// base file. The functions that write the table pass BeginTableWrite first, then check their
// arguments, and then write through a BaseChangeT or SpliceLocations. The last two functions read
// a listed partition and put its reader in place without writing the table. A null directory
// counts as an empty one.
void IndexManagerT::SetBaseDistributedIndexDirectory(const char* directory, long* status) {
  *status = kOk;
  if (!directory) directory = "";
  if (std::strlen(directory) >= kPathBufferSize) return Fail(status, kBadParameter);
  baseDirectory_ = directory;
}

// Whether this index can list it.
bool IndexManagerT::IsLocation(const char* location) const {
  // The limit is strict: with a LocationSize of 256 at most 255 characters pass, which leaves a
  // byte for a terminating zero.
  return Header().IsDistributed() && location && *location &&
         std::strlen(location) < base_.LocationSize();
}

// Whether a new file at the path would leave the index's own alone, under whatever name it has
// them.
bool IndexManagerT::MayOverwrite(const std::string& path, long* status) {
  const FileClassT file(path.c_str());
  if (file.IsAbsent()) return true;
  const std::optional<FileIdentityT> target = file.Identity(), base = base_.File().Identity();
  if (!target || !base) return Failure(status, kOpenFailed);
  if (target == base) return Failure(status, kFileExists);
  std::string location;
  // A single-file index lists no other files, so there the comparison with the base file is
  // enough.
  for (uint32_t i = 0; Header().IsDistributed() && i < NumPartitions(); ++i) {
    if (!base_.ReadLocation(i, location, status)) return false;
    const auto listed = FileClassT((baseDirectory_ + location).c_str()).Identity();
    // With a wrong base directory there is no telling.
    if (!listed) return Failure(status, kOpenFailed);
    if (listed == target) return Failure(status, kFileExists);
  }
  return true;
}

bool IndexManagerT::BeginTableWrite(long* status) {
  // Goes first, so that a manager without an open index reports kIndexNotLoaded and not
  // kBadParameter from its blank header.
  if (!BeginWrite(status)) return false;
  if (!Header().IsDistributed()) return Failure(status, kBadParameter);
  return true;
}

void IndexManagerT::WritePartitionLocation(unsigned long partition, const char* location,
                                           long* status) {
  if (!BeginTableWrite(status)) return;
  if (!IsLocation(location)) return Fail(status, kBadParameter);
  if (partition >= NumPartitions()) return Fail(status, kPartitionNotFound);
  BaseChangeT change(base_);
  // One location takes the place of one, so the other partitions keep their numbers. Nothing is
  // committed when this fails.
  if (WriteLocation(change, {Clamp32(partition), 1}, location, deleter, status)) {
    change.Commit(status);
  }
}

void IndexManagerT::ChangePartitionLocation(unsigned long* partition, const char* newLocation,
                                            const char* oldLocation, long* status) {
  if (std::strlen(newLocation) > kLocationSize2 || !BeginTableWrite(status)) return;
  std::string location;
  for (uint32_t i = 0; i < NumPartitions(); ++i) {
    if (!base_.ReadLocation(i, location, status)) return;
    // The text has to match exactly, and the first match wins: a second entry with the same
    // location stays as it is.
    if (location != oldLocation) continue;
    *partition = i;
    return WritePartitionLocation(i, newLocation, status);
  }
  *status = kPartitionNotFound;
}

void IndexManagerT::ReplacePartitions(const unsigned char* location, unsigned long first,
                                      unsigned long count, BooleanT, long* status) {
  // A count of 0 replaces nothing and adds to the list, so it has to pass the checks of an append
  // too.
  if (!BeginTableWrite(status) || (count == 0 && !BeginAppend(status))) return;
  if (location && !IsLocation(AsChars(location))) return Fail(status, kBadParameter);
  // Written without first + count, which could wrap. With 5 partitions and a `first` of 3, a count
  // of up to 2 passes.
  if (first > NumPartitions() || count > NumPartitions() - first) {
    return Fail(status, kPartitionNotFound);
  }
  merge_.reset();  // its range may be other partitions afterwards
  SpliceLocations({Clamp32(first), Clamp32(count)}, AsChars(location),
                  PathToCheck(AsChars(location)), deleter, status);
}

void IndexManagerT::LoadDistributedPartition(unsigned long partition, long* status) {
  *status = kOk;
  if (!Header().IsDistributed() || partition >= NumPartitions() || partition > readers.size()) {
    return Fail(status, kPartitionNotFound);
  }
  const uint32_t number = partition;
  OpenPartitionsT loaded;
  if (!ReadListed({number, 1}, loaded, status)) return;
  // The comparison serves as the count. With 3 loaded, partition 1 gives {1, 1} and replaces a
  // reader, while partition 3 gives {3, 0} and is added at the end.
  InstallLoaded({number, number < readers.size()}, loaded, status);
}

void IndexManagerT::ReloadDistributedPartition(unsigned long partition, long* status) {
  if (partition >= readers.size()) return Fail(status, kPartitionNotFound);
  LoadDistributedPartition(partition, status);
}
