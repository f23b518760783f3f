#pragma once

#include <cstring>
#include <span>

#include "write/keyview.h"
#include "write/mfile.h"

// Lays entries out in an area that it borrows, and writes them to a run file an area at a time.
// Failure sticks, and shows at Flush.
class RunWriterT {
 public:
  RunWriterT() = default;
  // The area holds at least kMaxEntryHeadSize bytes.
  RunWriterT(MFileT* runs, std::span<unsigned char> area)
      : runs_(runs), area_(area), next_(area.data()) {}

  // Gives the place of the counts in the file.
  uint32_t PutHead(const unsigned char* key, const WordRecT& counts) {
    if (Room() < kMaxEntryHeadSize) Flush();
    unsigned char* const countsAt = next_ + key[0] + 1;
    CopyKeyQuickly(next_, key);
    std::memcpy(countsAt, &counts, sizeof counts);
    next_ = countsAt + sizeof counts;
    ++entries_;
    return runs_->GetDataFileLength() + (countsAt - area_.data());
  }

  void ReplaceCounts(uint32_t place, const WordRecT& counts) {
    const uint32_t written = runs_->GetDataFileLength();
    if (failed_) return;
    if (place >= written) {
      std::memcpy(area_.data() + (place - written), &counts, sizeof counts);
    } else {
      failed_ = !runs_->Rewrite(place, &counts, sizeof counts);
    }
  }

  void Put(std::span<const unsigned char> bytes) {
    while (bytes.size() > Room()) [[unlikely]] {
        const size_t fitting = Room();
        std::memcpy(next_, bytes.data(), fitting);
        next_ += fitting;
        Flush();
        bytes = bytes.subspan(fitting);
      }
    std::memcpy(next_, bytes.data(), bytes.size());
    next_ += bytes.size();
  }

  // For a caller that lays bytes out itself: where, how many fit, and how many it has.
  unsigned char* Next() const { return next_; }
  size_t Room() const { return area_.data() + area_.size() - next_; }
  void Advance(size_t n) { next_ += n; }

  bool Flush() {
    failed_ = failed_ || !runs_->WriteEntries(area_.data(), next_ - area_.data(), entries_);
    next_ = area_.data();
    entries_ = 0;
    return !failed_;
  }
  bool Ok() const { return !failed_; }

 private:
  MFileT* runs_ = nullptr;
  std::span<unsigned char> area_;
  unsigned char* next_ = nullptr;
  uint32_t entries_ = 0;  // that begin in the area
  bool failed_ = false;
};
