/*
 * Expands a wildcard pattern by walking a sorted dictionary through the overridable DF_ steps.
 * ProcessWildCardPattern keeps the pattern and derives its literal prefix, so it has to come
 * first. GetFirstWildCardMatch then jumps to the first key not below that prefix and tests a few
 * keys, and GetNextWildCardMatch goes on from the cursor until a key lacks the prefix or
 * keysExamined reaches keyLimit. Both leave the verdict on a whole key to WildCardCompare.
 */
#include "storage/dictionary.h"

#include <algorithm>

#include "storage/status.h"

uint32_t Global_MaxWildcardKeysToLookAt = 1000000;

namespace {

constexpr unsigned char kAnyRun = '*';
constexpr unsigned char kAnyByte = '?';
constexpr unsigned char kEscape = '\\';
constexpr int kKeysTestedFirst = 3;

bool IsSpecial(unsigned char c) { return c == kAnyRun || c == kAnyByte || c == kEscape; }

// How many bytes at the start of a pattern stand for `byte`: none, one, or the two of an escape.
size_t MatchByte(const unsigned char* pattern, size_t length, unsigned char byte) {
  // A pattern used up before the key gives 0, which sends WildCardCompare back to its last star.
  if (length == 0) return 0;
  if (pattern[0] != kEscape) return pattern[0] == byte || pattern[0] == kAnyByte;
  return length > 1 && IsSpecial(byte) && pattern[1] == byte ? 2 : 0;
}

}  // namespace

// The global is read once here, so a later change to it reaches only objects made afterwards.
DictionaryFunctionsT::DictionaryFunctionsT() : keyLimit(Global_MaxWildcardKeysToLookAt) {}
DictionaryFunctionsT::~DictionaryFunctionsT() = default;

void DictionaryFunctionsT::DF_FindKey(void*, unsigned char*, unsigned long&, long* status) {
  *status = kOk;
}
void DictionaryFunctionsT::DF_CurrentKey(void*, unsigned char*, unsigned long&, long* status) {
  *status = kOk;
}
void DictionaryFunctionsT::DF_NextKey(void*, unsigned char*, unsigned long&, long* status) {
  *status = kOk;
}
void DictionaryFunctionsT::DF_PreviousKey(void*, unsigned char*, unsigned long&, long* status) {
  *status = kOk;
}

bool DictionaryFunctionsT::ProcessWildCardPattern(const unsigned char* pattern,
                                                  unsigned long length) {
  if (length > kMaxPatternLength) return false;
  std::copy_n(pattern, length, pattern_);
  patternLength_ = length;
  prefixLength_ = 0;
  bool escaped = false;
  for (size_t i = 0; i < length; ++i) {
    const bool literal = i == 0 || escaped || !IsSpecial(pattern[i]);
    if (!literal && pattern[i] != kEscape) break;
    // The pattern `Tab\*c*` gives the prefix `Tab*c`: the backslash is skipped, the star after it
    // is kept, and the last star ends the loop.
    if (literal) prefix_[prefixLength_++] = pattern[i];
    escaped = !literal;
  }
  return true;
}

// Only the last star is ever tried again: whatever an earlier one could take besides, it can too.
int DictionaryFunctionsT::WildCardCompare(const unsigned char* pattern, unsigned long patternLength,
                                          const unsigned char* key, unsigned long keyLength) const {
  size_t p = 0;
  size_t afterStar = 0;  // 0 until a star is met
  size_t starEnd = 0;    // where in the key that star's run ends for now
  for (size_t k = 0; k < keyLength;) {
    if (p < patternLength && pattern[p] == kAnyRun) {
      if (++p == patternLength) return 1;
      afterStar = p;
      starEnd = k;
    } else if (const size_t used = MatchByte(pattern + p, patternLength - p, key[k])) {
      p += used;
      ++k;
    } else if (afterStar > 0) {
      // The star takes one byte more and the rest is tried again. For `a*bc` against `abbc`, the
      // second b fails against c, so starEnd goes from 1 to 2 and the match succeeds from there.
      p = afterStar;
      k = ++starEnd;
    } else {
      return 0;
    }
  }
  // The key is used up; what is left of the pattern may be nothing or one last star.
  return p == patternLength || (p + 1 == patternLength && pattern[p] == kAnyRun);
}

int DictionaryFunctionsT::CompareWithPrefix(const unsigned char* key, unsigned long length) const {
  // 0 means that the key begins with the prefix. With the prefix `cat`, `catalog` gives 0, while
  // `ca` and `cab` sort before it.
  return AsText(key, length).substr(0, prefixLength_).compare(AsText(prefix_, prefixLength_));
}

void DictionaryFunctionsT::GetFirstWildCardMatch(void* cursor, unsigned char* key,
                                                 unsigned long& length, long* status) {
  // A step that fails here is left for GetNextWildCardMatch to take again, and to report.
  const auto step = [&] {
    DF_NextKey(cursor, key, length, status);
    return *status >= 0;
  };
  ++keysExamined;
  // A copy, since DF_FindKey takes the length by reference and could change it.
  unsigned long prefixLength = prefixLength_;
  DF_FindKey(cursor, prefix_, prefixLength, status);
  if (*status < 0) return;
  int tested = 0;
  do {
    DF_CurrentKey(cursor, key, length, status);
    if (*status < 0) return;
    if (CompareWithPrefix(key, length) < 0 && !step()) break;
    // One step past a smaller key has to reach the prefix; the keys are sorted, so otherwise none
    // has it.
    if (CompareWithPrefix(key, length) != 0) return Fail(status, kPrefixExhausted);
    if (WildCardCompare(pattern_, patternLength_, key, length)) {
      *status = kFound;
      return;
    }
  } while (++tested < kKeysTestedFirst && step());
  *status = kNotFound;
}

void DictionaryFunctionsT::GetNextWildCardMatch(void* cursor, unsigned char* key,
                                                unsigned long& length, long* status) {
  while (keysExamined < keyLimit) {
    *status = kOk;
    DF_NextKey(cursor, key, length, status);
    if (*status < 0 || *status == kNotFound) return;
    ++keysExamined;
    // The keys are sorted, so the first one without the prefix ends the search.
    if (CompareWithPrefix(key, length) != 0) break;
    if (WildCardCompare(pattern_, patternLength_, key, length)) {
      *status = kFound;
      return;
    }
  }
  *status = kPrefixExhausted;
}

bool DictionaryFunctionsT::ProcessPattern(const unsigned char* pattern, unsigned long length,
                                          unsigned long copyLength, int type) {
  if (copyLength > kMaxPatternLength) return false;
  if (type == kWildCardPattern && !ProcessWildCardPattern(pattern, length)) return false;
  // The raw copy goes by copyLength alone, which may differ from length.
  std::copy_n(pattern, copyLength, rawPattern_);
  rawPatternLength_ = copyLength;
  patternType_ = type;
  return true;
}

void DictionaryFunctionsT::GetFirstMatch(void* cursor, unsigned char* key, unsigned long& length,
                                         long* status) {
  if (patternType_ == kWildCardPattern) GetFirstWildCardMatch(cursor, key, length, status);
}

void DictionaryFunctionsT::GetNextMatch(void* cursor, unsigned char* key, unsigned long& length,
                                        long* status) {
  if (patternType_ == kWildCardPattern) GetNextWildCardMatch(cursor, key, length, status);
}
