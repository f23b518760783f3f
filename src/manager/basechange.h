#pragma once

#include <cstdint>

#include "manager/basefile.h"

// One change to a base file, which takes effect whole or not at all: MakeRoom, write the new bytes,
// adjust `header`, Commit. Until Commit the file on disk opens as the old index, and a change that
// is destroyed without it is undone.
class BaseChangeT {
 public:
  // The file is writable and settled.
  explicit BaseChangeT(BaseFileT& base) : header(base.Header()), base_(base) {}
  BaseChangeT(const BaseChangeT&) = delete;
  ~BaseChangeT();

  // Turns the data between `from` and `to` into a gap of `length` bytes, and leaves the file
  // positioned there. The rest of the data follows the gap, and a block of `deleted` follows that.
  bool MakeRoom(uint32_t from, uint32_t to, uint32_t length, const ZarnRecordDeleterT& deleted,
                long* status);
  bool Commit(long* status);

  // What Commit will write. MakeRoom sets the fields of the deleted-record block, and Commit the
  // end of the data before it.
  IndexHeaderInfoT header;

 private:
  bool Displace(uint32_t home);

  BaseFileT& base_;
  uint32_t keptLength_ = 0;  // what the file is cut back to in the end; 0 until it is written to
  uint32_t newEnd_ = 0;      // of the new deleted-record block
};
