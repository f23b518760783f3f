// From a number term to its hits in one partition.
#include <algorithm>
#include <cstring>

#include "query/hex.h"
#include "query/tokens.h"
#include "query/union.h"
#include "storage/numberkey.h"

namespace {

// The highest level with a block that begins at `start` and ends by `high`; at least 1.
unsigned LargestBlockLevel(uint64_t start, uint64_t high) {
  unsigned level = 1;
  while (level < kNumberLevels && start > 0 && (start - 1) % NumberBlockSize(level + 1) == 0 &&
         start + NumberBlockSize(level + 1) - 1 <= high) {
    ++level;
  }
  return level;
}

}  // namespace

// "#", a field as a hex term if any, ".", a number, "-" and a second number if any, "#".
QueryVectorBaseT* PartitionReaderT::NumberTermVector(const unsigned char* term, long* status) {
  const unsigned char* text = SkipBlanks(term + 1);
  KeyT field;
  if (*text == '0') {
    HexWordToBinaryWord(field.Bytes(), text);
    text += std::strcspn(AsChars(text), ".#");
  }
  if (*text == '.') text = SkipBlanks(text + 1);
  const uint64_t low = ReadDecimal(text);
  uint64_t high = low;
  if (text = SkipBlanks(text); *text == '-') {
    text = SkipBlanks(text + 1);
    high = ReadDecimal(text);
  }
  return NumberRangeSearch(field.Bytes() + 1, field.Bytes()[0], low, high, status);
}

QueryVectorBaseT* PartitionReaderT::NumberRangeSearch(const unsigned char* field,
                                                      unsigned char fieldLength, unsigned long low,
                                                      unsigned long high, long* status) {
  const uint64_t last = Clamp32(std::max(low, high));
  UnionT blocks(*this);
  *status = kOk;
  for (uint64_t start = std::min(low, high); start <= last && *status >= 0;) {
    const unsigned level = LargestBlockLevel(start, last);
    // A key that is too long was never indexed.
    if (KeyT key; MakeNumberKey(key, AsText(field, fieldLength), level, start) &&
                  HoldsKey(key.Bytes(), status)) {
      blocks.AddCurrentKey(status);
    }
    start += NumberBlockSize(level);
  }
  return blocks.Finish(status);
}

QueryVectorBaseT* PartitionReaderT::TokentoNumberVector(const unsigned char* hexKey, long* status) {
  if (!hexKey) return Failure(status, kTermNotHex);
  if (hasWildCard(hexKey)) return ProcessWildCard(hexKey, status);
  KeyT text;
  HexWordToBinaryWord(text.Bytes(), hexKey);
  KeyT key;
  key.Append(kNumberKeyType);
  key.Append(text.Text().substr(0, text.Text().size() - 1));
  return KeyVector(key.Bytes(), status);
}
