#pragma once

#include <cstdint>

#include "storage/fileclas.h"

// A stored record lists its fields once, in a template that takes either of these two. Each stops
// at its first failure, so the caller tests `ok` only at the end.

struct FieldWriterT {
  FileClassT& file;
  bool ok = true;

  void Short(uint16_t value) { ok = ok && file.WriteShort(value); }
  void Long(uint32_t value) { ok = ok && file.WriteLong(value); }
  void Offset(uint32_t value) { ok = ok && file.WriteOffset(value); }
  void Float(float value) { ok = ok && file.WriteFloat(value); }
};

struct FieldReaderT {
  FileClassT& file;
  bool ok = true;

  void Short(uint16_t& value) { ok = ok && file.ReadShort(&value); }
  void Long(uint32_t& value) { Narrow(&FileClassT::ReadLong, value); }
  void Offset(uint32_t& value) { Narrow(&FileClassT::ReadOffset, value); }
  void Float(float& value) { ok = ok && file.ReadFloat(&value); }

  // A constant: written for the format's sake, passed over when read.
  void Short(uint16_t&& constant) { Short(constant); }
  void Long(uint32_t&& constant) { Long(constant); }
  void Offset(uint32_t&& constant) { Offset(constant); }

 private:
  void Narrow(bool (FileClassT::*read)(unsigned long*), uint32_t& value) {
    unsigned long wide = 0;
    ok = ok && (file.*read)(&wide);
    if (ok) value = static_cast<uint32_t>(wide);
  }
};
