// The operations of the B-tree reader that only hosts call.
#include "storage/readtree.h"

namespace {

ReadBTreeCursorT* AsCursor(void* cursor) { return static_cast<ReadBTreeCursorT*>(cursor); }

}  // namespace

// Append turns the host's bytes into the length-prefixed form that the other FindKey takes; a key
// that it refuses gives kTreeError without a search.
int ReadBTreeT::FindKey(void* cursor, const unsigned char* bytes, unsigned long length) {
  KeyT key;
  return key.Append(AsText(bytes, length)) ? FindKey(AsCursor(cursor), key.Bytes()) : kTreeError;
}

int ReadBTreeT::CurrentKey(void* cursor, unsigned char* out, unsigned long& length) {
  const unsigned char* const key = AsCursor(cursor)->Key();
  // The caller's buffer must have room for key[0] bytes, up to 255; no NUL is added.
  length = key[0];
  std::memcpy(out, key + 1, length);
  return kTreeOk;
}

int ReadBTreeT::NextKey(void* cursor, unsigned char* out, unsigned long& length) {
  const int result = NextKey(AsCursor(cursor));
  CurrentKey(cursor, out + 1, length);
  return result;
}

int ReadBTreeT::PreviousKey(void* cursor, unsigned char* out, unsigned long& length) {
  const int result = PreviousKey(AsCursor(cursor));
  CurrentKey(cursor, out + 1, length);
  return result;
}

bool ReadBTreeT::AddBuffers(unsigned long n) {
  // Subtracting instead of adding keeps the test from wrapping for a huge n, and the total within
  // an int.
  if (!file_ || n > INT32_MAX - cacheShare_) return false;
  cacheShare_ += n;
  return file_->AddBuffers(static_cast<int>(n));
}

bool ReadBTreeT::ReduceBuffers(unsigned long n) {
  if (!file_) return false;
  // With a share of 10, a request for 25 gives back 10, so no more is returned than was added
  // here.
  n = std::min(n, cacheShare_);
  cacheShare_ -= n;
  file_->ReturnBuffers(n);
  return true;
}

bool ReadBTreeT::SetNumBuffers(unsigned long n) {
  return n > cacheShare_ ? AddBuffers(n - cacheShare_) : ReduceBuffers(cacheShare_ - n);
}

int ReadBTreeT::PStrCmp(const void* a, const void* b) const { return pstrcmp(a, b); }
