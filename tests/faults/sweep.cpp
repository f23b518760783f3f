#include "faults/sweep.h"

#include <filesystem>

#include "manager/header.h"

namespace {

// Failures that an operation may get over, as long as its result is right. No read, write or sync
// is among them.
const std::set<std::string_view> kSurvivable = {
    "new(nothrow)",  // a file works without its buffer
    "open",          // for writing: the index is opened for reading
    "fdopen",        // the same
    "access",        // of a temporary name, which is tried by creating the file in any case
    "fstat",         // for the progress counter, or before cutting off bytes that are not in use
    "ftruncate",     // that cut
    "fclose",        // of a file that was only read, or is being deleted
    "remove",        // of a temporary file
};

long OpenDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

size_t HashWith(size_t hash, const EventT& event) {
  return std::hash<std::string>()(std::to_string(hash) + ' ' + std::to_string(event.kind) + ' ' +
                                  std::to_string(event.offset) + event.file + '/' + event.bytes);
}

}  // namespace

SweepT::SweepT(const ScenarioT& scenario) : scenario_(scenario) {
  Build();
  before_ = Reopen(start_);
  for (const bool operate : {false, true}) {
    WriteImage(scratch_.Path(), start_);
    HostT host(scratch_, scenario_.kind);
    scenario_.approach(host);
    if (operate) scenario_.operation(host);
    EXPECT_GE(host.status, kOk);
    answer_ = host.answer;
    host.Resume();
    if (!operate) approached_ = host.Survey();
  }
  after_ = Reopen(ReadImage(scratch_.Path()));
  EXPECT_EQ(before_ == after_, !answer_.empty()) << "an operation either answers or changes";
}

void SweepT::Build() {
  HostT host(scratch_, scenario_.kind);
  host.Create();
  EXPECT_TRUE(!host.system.journal.empty() && host.system.liveBlocks > 0)
      << "the library does not call the stand-ins";
  scenario_.build(host);
  host.Close();
  start_ = ReadImage(scratch_.Path());
  if (scenario_.killed) {
    JournalT& journal = host.system.journal;
    journal.clear();
    host.Open();
    scenario_.killed(host);
    const auto header = std::find_if(journal.rbegin(), journal.rend(), [](const EventT& event) {
      return event.offset == kHeaderPosition;
    });
    start_ = ImageAfterKill(start_, {journal.begin(), header.base() - 1});
  }
  EXPECT_GE(host.status, kOk);
}

SweepT::StateT SweepT::Reopen(const ImageT& image) {
  WriteImage(scratch_.Path(), image);
  HostT host(scratch_, scenario_.kind);
  StateT state;
  host.Open(true);
  state.survey = host.Survey();
  EXPECT_TRUE(host.system.journal.empty()) << "a reader has written";
  host.Open();
  EXPECT_TRUE(host.Survey() == state.survey) << "a writer sees another index than a reader";
  host.Add(MakeRecords(50, 2), "later");
  if (ftGetNumberOfUnoptimizedInsertions(host.manager) > 0) host.Optimize(256, "last");
  host.Open(true);
  state.later = host.Survey();
  return state;
}

const SweepT::StateT& SweepT::StateOf(const ImageT& image) {
  const auto [entry, isNew] = states_.try_emplace(image);
  if (isNew) entry->second = Reopen(image);
  tally["images"] += isNew;
  return entry->second;
}

bool SweepT::Run(FaultT fault, long n) {
  WriteImage(scratch_.Path(), start_);
  const long descriptors = OpenDescriptors();
  HostT host(scratch_, scenario_.kind);
  SystemT& system = host.system;
  scenario_.approach(host);
  system.Arm(fault, n);
  scenario_.operation(host);

  SCOPED_TRACE(std::string(system.struck) + " gave status " + std::to_string(host.status));
  CheckStatus(host, fault);
  const size_t committedAt = host.Failed() ? SIZE_MAX : system.journal.size();
  const bool givesUp = !system.struck.empty() && (fault == kDiskDies || fault == kMemoryStaysOut);
  givesUp ? GiveUp(host) : CarryOn(host);

  EXPECT_EQ(OpenDescriptors(), descriptors);
  if (system.struck == "remove") WriteImage(scratch_.TempDirectory(), {});
  EXPECT_EQ(scratch_.TempFileCount(), 0);
  EXPECT_TRUE(ImageAfterKill(start_, system.journal) == ReadImage(scratch_.Path()))
      << "the library has changed a file in a way that the journal does not know";
  CheckCrashes(system.journal, committedAt, givesUp);
  return !system.struck.empty();
}

void SweepT::CheckStatus(const HostT& host, FaultT fault) {
  const std::string_view struck = host.system.struck;
  if (!struck.empty()) ++tally[std::string(struck) + (host.Failed() ? "" : ".survived")];
  if (struck.empty() || fault == kShortTransfer) {
    EXPECT_GE(host.status, kOk);
  } else if (!kSurvivable.contains(struck)) {
    EXPECT_LT(host.status, kOk);
  }
  EXPECT_TRUE(host.Failed() || host.answer == answer_) << "success with a wrong answer";
}

// With the fault gone, the same manager shows one index or the other, and can do the work after
// all.
void SweepT::CarryOn(HostT& host) {
  host.system.Mend();
  const bool failed = host.Failed();
  host.Resume();
  const std::string survey = host.Survey();
  if (failed && survey == approached_) {
    scenario_.operation(host);
    EXPECT_TRUE(!host.Failed() && host.answer == answer_) << "a second try gave " << host.status;
    host.Resume();
    EXPECT_TRUE(host.Survey() == after_.survey) << "a second try left a wrong index";
  } else {
    EXPECT_TRUE(survey == after_.survey) << "the manager shows a wrong index";
  }
  host.Close();
  EXPECT_EQ(host.status, kOk);
}

// The index can be closed while the fault lasts, or stays open until its deletions can be stored.
void SweepT::GiveUp(HostT& host) {
  if (host.Tidy(ftCloseIndex, host.manager) >= 0) return;
  host.system.Mend();
  EXPECT_EQ(host.Tidy(ftCloseIndex, host.manager), kOk);
}

// Once the operation has reported success, at event `committedAt`, only the new index will do. A
// host that has given up may have stored its deletions in the old one.
void SweepT::CheckCrashes(const JournalT& journal, size_t committedAt, bool gaveUp) {
  size_t hash = 0;
  for (size_t done = 0; done <= journal.size() && !testing::Test::HasFailure(); ++done) {
    if (done > 0) hash = HashWith(hash, journal[done - 1]);
    const bool committed = done >= committedAt;
    // Whatever a power cut can leave between two syncs, it can leave just before the second.
    const bool cut = done == journal.size() || done == committedAt ||
                     journal[done].kind == EventT::kSync ||
                     journal[done].kind == EventT::kSyncDirectory;
    if (!journalsSeen_.insert(hash << 2 | committed << 1 | cut).second) continue;

    const std::span events(journal.data(), done);
    std::vector<ImageT> images = cut ? ImagesAfterPowerCut(start_, events) : std::vector<ImageT>();
    images.push_back(ImageAfterKill(start_, events));
    ++tally["crashes"];
    for (const ImageT& image : images) {
      SCOPED_TRACE("crash " + std::to_string(&image - images.data()) + " after event " +
                   std::to_string(done) + " of " + std::to_string(journal.size()));
      const StateT& state = StateOf(image);
      const bool old = state == before_ || (gaveUp && state.survey == approached_);
      EXPECT_TRUE(state == after_ || (old && !committed));
    }
  }
}
