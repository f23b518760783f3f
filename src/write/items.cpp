/*
 * Turns record items into file bytes under one of two layouts. A variable item goes to itemFile,
 * while pointerFile collects the position where it starts; a fixed one goes straight to
 * pointerFile, and missing_ counts the bytes it still lacks. Store closes the item in hand before
 * it opens the next, so Finish has to be called once more after the last record.
 */
#include "write/items.h"

#include <algorithm>

namespace {

constexpr unsigned long kBufferSize = 16384;
constexpr size_t kMaxVariableIDLength = 128;

}  // namespace

bool ItemWriterT::Start(ItemLayoutT layout, uint32_t fixedSize) {
  layout_ = layout;
  fixedSize_ = fixedSize;
  return (!layout.Stored() || pointerFile.Create(kBufferSize)) &&
         (!layout.variable || itemFile.Create(kBufferSize));
}

bool ItemWriterT::Store(const unsigned char* bytes, size_t length) {
  // One pointer ends an item and begins the next.
  if (!Finish()) return false;
  if (layout_.fixed) missing_ = fixedSize_;
  return StoreMore(bytes, length);
}

bool ItemWriterT::StoreID(const unsigned char* id, size_t length) {
  return Store(id, layout_.variable ? std::min(length, kMaxVariableIDLength) : length);
}

bool ItemWriterT::StoreMore(const unsigned char* bytes, size_t length) {
  if (layout_.variable) return itemFile->Write(bytes, length);
  const uint32_t taken = std::min<size_t>(length, missing_);
  missing_ -= taken;
  return taken == 0 || pointerFile->Write(bytes, taken);
}

bool ItemWriterT::Finish() {
  if (layout_.variable) {
    const unsigned long end = itemFile->GetPosition();
    return layout_.pointerSize == kOffsetPointerSize ? pointerFile->WriteOffset(end)
                                                     : pointerFile->WriteLong(end);
  }
  // An item of 300 bytes that was given 10 has 290 missing, which are written as 256 zeros and
  // then 34.
  static constexpr unsigned char kZeros[256] = {};
  while (missing_ > 0) {
    if (!StoreMore(kZeros, sizeof kZeros)) return false;
  }
  return true;
}

uint64_t ItemWriterT::BytesWritten() const {
  return (pointerFile ? pointerFile->GetPosition() : 0) + missing_ +
         (itemFile ? itemFile->GetPosition() : 0);
}
