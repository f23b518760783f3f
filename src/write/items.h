#pragma once

#include <cstdint>

#include "storage/options.h"
#include "storage/tempfile.h"

// Writes the sections of one kind of stored item, record data or identifiers, record by record.
// For a kind that the index does not keep, every operation succeeds and writes nothing.
class ItemWriterT {
 public:
  // Creates the files that the layout needs.
  bool Start(ItemLayoutT layout, uint32_t fixedSize);
  // Begins the next record's item.
  bool Store(const unsigned char* bytes, size_t length);
  // The same for an identifier, which is cut to 128 bytes if its length is variable.
  bool StoreID(const unsigned char* id, size_t length);
  // Continues that item. What a fixed size has no room for is dropped.
  bool StoreMore(const unsigned char* bytes, size_t length);
  // Ends the last item.
  bool Finish();

  uint64_t BytesWritten() const;

  TempFileT pointerFile;  // holds the items themselves when their size is fixed
  TempFileT itemFile;

 private:
  ItemLayoutT layout_{};
  uint32_t fixedSize_ = 0;
  uint32_t missing_ = 0;  // bytes that the fixed-size item in hand still lacks
};
