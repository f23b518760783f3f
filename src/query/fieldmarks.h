#pragma once

#include <map>
#include <string>

#include "read/reader.h"

// Tells, for the length of one query, which names are those of field marks. A name means the mark
// if any partition holds one, so that it means the same in all of them.
class FieldMarksT {
 public:
  explicit FieldMarksT(ReadersT readers) : readers_(readers) {}

  // The name is length-prefixed.
  bool Exist(const unsigned char* name, long* status);

 private:
  ReadersT readers_;
  std::map<std::string, bool> known_;
};
