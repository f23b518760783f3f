// From a term to its hits in one partition: words, wildcards and word ranges.
#include <utility>

#include "query/fieldmarks.h"
#include "query/hex.h"
#include "query/state.h"
#include "query/union.h"
#include "read/compressed.h"
#include "storage/pstring.h"

namespace {

using DecoderT = void (*)(unsigned char* out, const unsigned char* hex);

// A term that is not too long always leaves room for the type byte.
KeyT WordKeyOf(const unsigned char* term, DecoderT decode = HexWordToBinaryWord) {
  KeyT word;
  decode(word.Bytes(), term);
  return WordKey(word.Bytes());
}

}  // namespace

// Leaves the reader standing where the search ended, which KeyVector and ProcessRange build on.
// Without keys it gives false and does not touch the status.
bool PartitionReaderT::HoldsKey(const unsigned char* key, long* status) {
  BooleanT found = false;
  unsigned long records;
  unsigned long hits;
  if (HasKeys()) FindKey(key, found, records, hits, status);
  return found && *status >= 0;
}

QueryVectorBaseT* PartitionReaderT::KeyVector(const unsigned char* key, long* status) {
  *status = kOk;
  if (HoldsKey(key, status)) return GetCurrentQueryVector(status);
  // A key that is absent gives an empty vector, so that null is left to mean failure.
  return *status < 0 ? nullptr : new CompressedQueryVectorT(status);
}

BooleanT PartitionReaderT::hasWildCard(const unsigned char* term) const {
  if (!HasHexPrefix(term)) return false;
  // The end of the text is no hex digit either, so the scan stops there at the latest.
  for (term += kHexPrefixLength; IsHexDigit(*term);) ++term;
  return IsWildcard(*term);
}

QueryVectorBaseT* PartitionReaderT::TokentoVector(const unsigned char* term, long* status) {
  if (!term) return Failure(status, kTermNotHex);
  // This has to come before WordKeyOf, which decodes into a key of fixed size and does not check
  // the length itself.
  if (IsTermTooLong(term)) return Failure(status, kTermTooLong);
  if (*term == '#') return NumberTermVector(term, status);
  if (IsPlaceholder(term)) return new CompressedQueryVectorT(status);
  if (hasWildCard(term)) return ProcessWildCard(term, status);
  return KeyVector(WordKeyOf(term).Bytes(), status);
}

QueryVectorBaseT* PartitionReaderT::LeafVector(const TreeTokenT& leaf, long* status) {
  QueryStateT& query = Query();
  const unsigned char* const term = query.queryText + leaf.textOffset;
  if (leaf.rangeEndOffset) {
    return ProcessRange(term, query.queryText + leaf.rangeEndOffset, query.rangeKeyLimit, status);
  }
  // Marks are stored under their bare names. Where there is no such mark, the word serves as one.
  if (leaf.namesField && HasHexPrefix(term) && !hasWildCard(term)) {
    KeyT name;
    HexWordToBinaryWord(name.Bytes(), term);
    // When marks were given with the query, they alone decide whether the name is one. A mark that
    // they know but this partition lacks then gives an empty vector, and not the hits of the word.
    if (query.fieldMarks ? query.fieldMarks->Exist(name.Bytes(), status)
                         : HoldsKey(name.Bytes(), status)) {
      return KeyVector(name.Bytes(), status);
    }
    // KeyVector clears the status, so going on to TokentoVector could hide a failed lookup.
    if (*status < 0) return nullptr;
  }
  return TokentoVector(term, status);
}

QueryVectorBaseT* PartitionReaderT::ProcessWildCard(const unsigned char* term, long* status) {
  if (IsTermTooLong(term)) return Failure(status, kTermTooLong);
  UnionT words(*this);
  *status = kOk;
  if (!HasKeys()) return words.Finish(status);
  const KeyT pattern = WordKeyOf(term, HexWordToBinaryWord2);
  // The pattern is passed without the type byte that WordKeyOf puts in front.
  ProcessWildCardPattern(pattern.Bytes() + 1, pattern.Text().size());
  // Both belong to the reader and outlast a term, so each pattern has to start them afresh.
  keysExamined = 0;
  keyLimit = Global_MaxWildcardKeysToLookAt;

  unsigned char key[kKeyBufferSize];
  unsigned long length = 0;
  GetFirstWildCardMatch(nullptr, key, length, status);
  ++keysExamined;
  // Only at the start does kNotFound mean that the walk goes on, unless a step has failed.
  if (*status == kNotFound && !currentKey) return Failure(status, kGeneralFailure);
  if (*status == kNotFound) GetNextWildCardMatch(nullptr, key, length, status);
  // Each key is added while the reader still stands on it, since the next match moves the reader
  // on. Any status but kFound ends the walk.
  while (*status == kFound && words.AddCurrentKey(status)) {
    GetNextWildCardMatch(nullptr, key, length, status);
  }
  return words.Finish(status);
}

QueryVectorBaseT* PartitionReaderT::ProcessRange(const unsigned char* low,
                                                 const unsigned char* high,
                                                 unsigned long maximumKeys, long* status) {
  if (!low || !high) return Failure(status, kBadQuery);
  if (IsTermTooLong(low) || IsTermTooLong(high)) return Failure(status, kTermTooLong);
  KeyT first = WordKeyOf(low);
  KeyT last = WordKeyOf(high);
  // A range written backwards means the same as one written forwards.
  if (first.Text() > last.Text()) std::swap(first, last);

  UnionT words(*this);
  *status = kOk;
  // The answer is not needed, because the lower bound need not be a key itself.
  HoldsKey(first.Bytes(), status);  // stands on the first key from there on, or on the last of all
  // When all keys lie below the range, the reader stands on the last of them, and this test keeps
  // that key out.
  bool more = *status >= 0 && HasKeys() && KeyText(currentKey) >= first.Text();
  // Both bounds are included. With keys ant, bee and cat, a range from bat to cat starts at bee
  // and adds bee and cat. The limit counts keys, so at 100 the keys after the hundredth are left
  // out without an error, and at 0 none is added.
  for (; more && maximumKeys > 0 && KeyText(currentKey) <= last.Text(); --maximumKeys) {
    more = words.AddCurrentKey(status) && Step(true, status);
  }
  return words.Finish(status);
}
