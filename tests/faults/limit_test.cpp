// A file ends at 4 GiB. Holes get one there for the price of a few sectors.
#include <sys/mman.h>

#include <filesystem>
#include <optional>
#include <set>

#include "faults/scenarios.h"
#include "manager/header.h"
#include "storage/fileclas.h"
#include "storage/partitionheader.h"

namespace {

// Grows the only partition of a closed index by a hole, until the file has `room` bytes left.
void Inflate(const std::string& path, uint32_t room) {
  // The whole file is read into memory, patched there and written back. Only then is it
  // lengthened, so the part past the old end is a hole that takes no disk space.
  std::string bytes = ReadWholeFile(path);
  const uint32_t end = kMaxFileLength - room;
  const auto putOffset = [&](size_t at, uint64_t value) {
    StoreBigEndian(reinterpret_cast<unsigned char*>(&bytes[at]), value);
  };
  constexpr size_t kEndOfPartitionData = kHeaderPosition + 28;
  constexpr size_t kPartition = kHeaderPosition + kHeaderBlockSize;
  // The same field stands in two places, kHeaderSize apart, and both must name the new end.
  putOffset(kEndOfPartitionData, end);
  putOffset(kEndOfPartitionData + kHeaderSize, end);
  // The last eight bytes of the partition's header count from the start of the partition, not of
  // the file, hence the subtraction.
  putOffset(kPartition + kPartitionHeaderSize - sizeof(uint64_t), end - kPartition);
  WriteWholeFile(path, bytes);
  std::filesystem::resize_file(path, end);
}

void Begin(HostT& host) {
  host.Create();
  host.Add(MakeRecords(1, 5), "");
  host.Close();
}

// A second host opens the index as a reader, so the survey shows what has been stored and not what
// the changing host holds in memory.
std::string SurveyOnDisk(const ScratchT& scratch, const IndexKindT& kind) {
  HostT reader(scratch, kind);
  reader.Open(true);
  return reader.Survey();
}

// With ever more room, each change in turn is the first that does not fit.
TEST(Limit, RefusesAChangeAndLeavesTheIndexWhole) {
  const StepT changes[] = {
      [](HostT& host) {
        host.Delete({1, 2}), host.Close();
      },
      [](HostT& host) { host.Add(MakeRecords(6, 2), ""); },
      [](HostT& host) { host.Add(MakeRecords(8, 2), ""); },
      [](HostT& host) { host.Optimize(2, ""); },
  };
  const IndexKindT kind = KindWithItems(kParamSingleFile);
  const ScratchT scratch;
  // Gives the survey before any change and after each one that succeeded. It stops at the first
  // refusal, so the size less one is the number of changes made.
  const auto surveys = [&](std::optional<uint32_t> room) {
    HostT host(scratch, kind);
    Begin(host);
    if (room) Inflate(host.path, *room);
    std::vector<std::string> seen = {SurveyOnDisk(scratch, kind)};
    for (const StepT change : changes) {
      host.Resume();
      change(host);
      EXPECT_LE(std::filesystem::file_size(host.path), kMaxFileLength);
      if (host.Failed()) break;
      seen.push_back(SurveyOnDisk(scratch, kind));
    }
    // All four changes give five surveys, and 5 > 4 calls for kOk. With fewer, the last change
    // must have failed for want of room.
    EXPECT_EQ(host.status, seen.size() > std::size(changes) ? kOk : kWriteFailed);
    EXPECT_TRUE(SurveyOnDisk(scratch, kind) == seen.back());
    return seen;
  };

  const std::vector<std::string> unlimited = surveys(std::nullopt);
  std::set<size_t> changesMade;
  constexpr uint32_t kTwoDeletions = 20;
  for (const uint32_t room : {0u, kTwoDeletions - 1, kTwoDeletions, 12000u, 24000u, 48000u}) {
    const std::vector<std::string> seen = surveys(room);
    // A limited run must pass through the same states as the unlimited one, and may only stop
    // sooner.
    EXPECT_TRUE(std::equal(seen.begin(), seen.end(), unlimited.begin())) << room;
    EXPECT_EQ(seen.size() > 1, room >= kTwoDeletions);
    changesMade.insert(seen.size() - 1);
  }
  // Rooms of 0 and 19 bytes allow no change. The other four must therefore stop after 1, 2, 3 and
  // 4 changes, one each, or a value would be absent here.
  EXPECT_EQ(changesMade, (std::set<size_t>{0, 1, 2, 3, 4}));
}

TEST(Limit, RefusesMoreRecordDataThanAFileHolds) {
  const ScratchT scratch;
  TestIndexT index(scratch, KindWithItems(kParamSingleFile));
  // Pages that are only read need no memory of their own, so this costs little in spite of its
  // length.
  void* const zeros = mmap(nullptr, kMaxFileLength, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(zeros, MAP_FAILED);
  IndexerT* const session = Must(ftStartIndexingSession, index);
  Must(FeedRecords, session, index.kind, TestRecordsT{{"word", "id", "data"}});
  // The record already has the four bytes of "data". With kMaxFileLength - 3 more it comes to one
  // byte over kMaxFileLength.
  EXPECT_EQ(StatusOf(ftStoreMoreRecordData, session, static_cast<unsigned char*>(zeros),
                     kMaxFileLength - 3),
            kWriteFailed);
  // The session stays failed, and ending it must not commit anything. The abort then releases it,
  // and the index has to open with no records.
  EXPECT_EQ(StatusOf(ftEndIndexingSession, index, session, nullptr, 0), kWriteFailed);
  Must(ftAbortIndexingSession, session);
  munmap(zeros, kMaxFileLength);
  index.Open();
  EXPECT_EQ(index.RecordCount(), 0u);
}

}  // namespace
