/*
 * Reduces many sorted runs to one by repeated passes from an input pair of files to an output
 * pair, which then becomes the next input. In a pass, LoadRuns gives a group of runs one reader
 * each and ProcessRuns drains them into a single output run, key by key. The tournament picks the
 * reader with the smallest key by comparing two numbers kept in its head. Those numbers go stale
 * when a reader moves, so a step on the winner must be followed by HeapReInsertKey or
 * HeapDeleteLastKey.
 */
#include "write/merge.h"

#include <algorithm>

#include "storage/progress.h"
#include "write/keyview.h"
#include "write/runwriter.h"

namespace {

constexpr size_t kOutputAreaSize = 65536;

// A head holds this many bytes of its key; below them come the length, which for every longer key
// is kLongKey, and the leaf.
constexpr size_t kHighBytes = 8;
constexpr size_t kHeadBytes = 14;
constexpr size_t kLongKey = kHeadBytes + 1;
// The low number is thus 48 bits of key, 4 of length and 12 of leaf. Twelve bits number 4096
// leaves, more than kMaxGroup.
constexpr size_t kLeafBits = 12;
constexpr uint64_t kLeafMask = (1 << kLeafBits) - 1;

}  // namespace

// For the key "cat" on leaf 2, high is the three letters followed by five zero bytes, and low is
// 0x3002: length 3 above the leaf. The length separates keys that differ only in zeros at their
// end, which the padding would make equal. A key of 10 bytes puts 2 into low, one of 20 puts 6.
inline void MergeT::HeadT::Refresh(size_t leaf) {
  const unsigned char* const key = run->Key();
  const size_t length = key[0];
  const size_t lowBytes = std::clamp(length, kHighBytes, kHeadBytes) - kHighBytes;
  high = LeadingBytes(key + 1, length);
  low =
      LeadingBytes(key + 1 + kHighBytes, lowBytes) | std::min(length, kLongKey) << kLeafBits | leaf;
}

inline size_t MergeT::HeadT::Leaf() const { return low & kLeafMask; }

// kLongKey is 15, all four length bits set, so it also serves as the mask. An absent head has all
// bits set and passes as long too, hence the checks for a null run elsewhere.
inline bool MergeT::HeadT::IsLong() const { return (low >> kLeafBits & kLongKey) == kLongKey; }

inline bool MergeT::HeadT::BeginsLike(const HeadT& other) const {
  return ((high ^ other.high) | (low ^ other.low) >> kLeafBits) == 0;
}

inline bool MergeT::PlayerT::operator<(PlayerT other) const {
  const HeadT& a = *head;
  const HeadT& b = *other.head;
  // Compares the pairs of numbers. As a sum, since no branch could guess the winner.
  int votes = (a.high < b.high) + (a.high <= b.high) + (a.low < b.low);
  // A smaller high gives two votes at once, and an equal one gives one, so that low decides.
  // Between long keys that begin alike low differs only by leaf; pstrcmp then moves the votes by
  // at least two either way, and if it finds them equal the lower leaf wins.
  if (b.IsLong() && a.BeginsLike(b) && a.run && b.run) [[unlikely]] {
    votes -= 2 * pstrcmp(a.run->Key(), b.run->Key());
  }
  return votes >= 2;
}

MergeT::MergeT(unsigned char* buffer1, unsigned long size1, unsigned char* buffer2,
               unsigned long size2, unsigned char* buffer3, unsigned long size3)
    : buffers_{{{buffer1, size1}, {buffer2, size2}, {buffer3, size3}}} {
  HeapStart();
}

MergeT::~MergeT() = default;

bool MergeT::MergeMergeFile(MFileT* runs, unsigned long* progress, unsigned long progressEnd,
                            long* status) {
  *status = kOk;
  // Taken over before the first check, so that the merger owns the pair even if it refuses to
  // merge.
  input_.reset(runs);
  const size_t group = ReadersThatFit(kMinBlockSize);
  // Groups of one would never reduce the number of runs, and the loop below would not end.
  if (group < 2) return Failure(status, kBadParameter);
  int passes = 0;
  // Rounds up: 1000 runs in groups of 100 become 10 and then 1, two passes. With one run or none
  // there is no pass.
  for (size_t left = runs->RunsEnded(); left > 1; left = (left + group - 1) / group) ++passes;
  for (; passes > 0; --passes) {
    if (!MergePass(progress, ProgressT(progress, progressEnd).At(1, passes), status)) return false;
  }
  return true;
}

bool MergeT::MergePass(unsigned long* progress, unsigned long progressEnd, long* status) {
  const unsigned long start = progress ? *progress : 0;
  if (!input_->Close()) return Failure(status, kWriteFailed);
  output_.reset(new MFileT(0));
  if (input_->Open(MFileT::kReopen, nullptr, MFileT::kUnbuffered) != 1 ||
      output_->Open(MFileT::kCreate, nullptr, MFileT::kUnbuffered) != 1) {
    return Failure(status, kGeneralFailure);
  }
  // LoadRuns advances nextRun_ by the size of the group.
  for (nextRun_ = 0; nextRun_ < input_->RunsEnded();) {
    output_->BeginIndexRun();
    if (!LoadRuns(status) || !ProcessRuns(progress, start, progressEnd, status)) return false;
    if (!output_->EndIndexRun(0, 0, 0, 0)) return Failure(status, kWriteFailed);
  }
  // The input goes only after its last group, so a pass needs disk space for both pairs.
  if (!input_->Delete()) return Failure(status, kTempDeleteFailed);
  if (!output_->Close()) return Failure(status, kWriteFailed);
  input_ = std::move(output_);
  ProgressT(progress, progressEnd).Finish();
  return true;
}

size_t MergeT::ReadersThatFit(size_t blockSize) const {
  size_t readers = 0;
  // Counted buffer by buffer, since a reader's piece cannot span two. With pieces of 5000 bytes a
  // buffer of 12000 serves two readers and leaves 2000 unused.
  for (const auto& buffer : buffers_) readers += buffer.size() / (kKeyBufferSize + blockSize);
  return std::min(readers, kMaxGroup);
}

unsigned long MergeT::GrowBlockSize(unsigned long size) {
  return size < kBlockStep ? 2 * size : size + kBlockStep;
}

bool MergeT::LoadRuns(long* status) {
  *status = kOk;
  const size_t group =
      std::min<size_t>(ReadersThatFit(kMinBlockSize), input_->RunsEnded() - nextRun_);
  size_t blockSize = kMinBlockSize;
  // Without the check for an empty group the condition would hold for any size, and the loop would
  // not end.
  while (group > 0 && ReadersThatFit(GrowBlockSize(blockSize)) >= group) {
    blockSize = GrowBlockSize(blockSize);
  }
  const size_t piece = kKeyBufferSize + blockSize;

  InitHeap();
  readers_.clear();
  for (std::span<unsigned char> buffer : buffers_) {
    for (; buffer.size() >= piece && readers_.size() < group; buffer = buffer.subspan(piece)) {
      readers_.emplace_back(buffer.data(), piece);
    }
  }
  // A loop of its own, because the tournament keeps pointers to the readers and a growing vector
  // could move them. Inserting in run order gives earlier runs lower leaves, which puts their
  // postings first.
  for (RunT& reader : readers_) {
    if (!input_->ReadIndexRunInfo(nextRun_)) return Failure(status, kReadFailed);
    reader.SetInputAndOutputFiles(input_.get(), output_.get());
    const int result = reader.StartRun(input_->OffsetOfRun(), input_->LengthOfRun(), nextRun_++);
    if (result == RunT::kFailed) return Failure(status, kReadFailed);
    if (result == RunT::kRead) HeapInsertInitialKey(&reader);
  }
  // Must follow the last insertion, since the players point into heads_.
  HeapStart();
  return true;
}

bool MergeT::ProcessRuns(unsigned long* progress, unsigned long start, unsigned long end,
                         long* status) {
  // Measured over the whole pass, not the group: the output's length so far against all of the
  // input.
  const ProgressT pass(&start, end);
  const auto total = static_cast<double>(input_->GetDataFileLength());
  outputArea_.resize(kOutputAreaSize);
  RunWriterT writer(output_.get(), outputArea_);
  while (Winner().run && writer.Ok()) {
    if (!MergeKey(writer)) return Failure(status, kReadFailed);
    if (progress) {
      // The output is never longer than the input.
      const auto done = static_cast<double>(output_->GetDataFileLength());
      *progress = std::max(*progress, pass.At(done, total));
    }
  }
  if (!writer.Flush()) return Failure(status, kWriteFailed);
  return true;
}

// The counts precede the postings but are known only after them. Mending them afterwards lets each
// entry pass through the tournament once.
bool MergeT::MergeKey(RunWriterT& writer) {
  // Head and key are copied, because reading on overwrites both in the reader. For a short key the
  // two numbers settle equality; a long one needs its full text.
  const HeadT first = Winner();
  KeyT key;
  CopyKeyQuickly(key.Bytes(), first.run->Key());
  const auto isOnKey = [&](const HeadT& head) {
    return head.BeginsLike(first) &&
           (!first.IsLong() || (head.run && KeyText(head.run->Key()) == key.Text()));
  };
  WordRecT sums;
  const uint32_t countsPlace = writer.PutHead(key.Bytes(), sums);
  do {
    RunT& run = *Winner().run;
    sums.Add(run.Counts());
    if (!run.TakePostings(1, [&](auto bytes) { writer.Put(bytes); })) return false;
    const int result = run.ReadWord();
    if (result == RunT::kFailed) return false;
    result == RunT::kRead ? HeapReInsertKey() : HeapDeleteLastKey();
  } while (isOnKey(Winner()));
  writer.ReplaceCounts(countsPlace, sums);
  return true;
}

void MergeT::InitHeap() {
  heads_.clear();
  HeapStart();
}

bool MergeT::HeapInsertInitialKey(RunT* run) {
  if (heads_.size() == kMaxGroup) return false;
  heads_.push_back({run});
  heads_.back().Refresh(heads_.size() - 1);
  return true;
}

void MergeT::HeapStart() {
  tournament_.Start(heads_.size(), {&absent_}, [&](size_t leaf) { return PlayerT{&heads_[leaf]}; });
}

void MergeT::HeapReInsertKey() {
  HeadT& head = Winner();
  const size_t leaf = head.Leaf();
  head.Refresh(leaf);
  tournament_.Replace(leaf, {&head});
}

void MergeT::HeapDeleteLastKey() {
  HeadT& head = Winner();
  // Read before the head is overwritten, as absent_ carries no usable leaf.
  const size_t leaf = head.Leaf();
  head = absent_;
  tournament_.Replace(leaf, {&head});
}
