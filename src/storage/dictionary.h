#pragma once

#include <cstdint>
#include <string_view>

#include "storage/bytes.h"
#include "zarn.h"

// How many keys the expansion of one wildcard pattern may look at.
extern ZARN_API uint32_t Global_MaxWildcardKeysToLookAt;

constexpr unsigned kMaxPatternLength = 256;

// The one type of pattern that ProcessPattern knows.
constexpr int kWildCardPattern = 2;

// The walk over a sorted dictionary, and the expansion of a wildcard pattern on top of it.
//
// In a pattern '*' stands for any run of bytes and '?' for any one byte. A backslash makes a
// following '\', '*' or '?' literal; before anything else it matches nothing. Two or more stars at
// the very end need at least one byte.
//
// Keys travel as plain bytes in a buffer of 256, with their length beside them. `cursor` is handed
// through untouched.
class ZARN_API DictionaryFunctionsT {
 public:
  DictionaryFunctionsT();
  virtual ~DictionaryFunctionsT();

  // A dictionary overrides these four. Here they only clear the status.

  // Stands on the first key that is not less than the given one.
  virtual void DF_FindKey(void* cursor, unsigned char* key, unsigned long& length, long* status);
  virtual void DF_CurrentKey(void* cursor, unsigned char* key, unsigned long& length, long* status);
  // After the last key: kNotFound, with key and length left alone.
  virtual void DF_NextKey(void* cursor, unsigned char* key, unsigned long& length, long* status);
  virtual void DF_PreviousKey(void* cursor, unsigned char* key, unsigned long& length,
                              long* status);

  // Keeps a pattern for the operations below. Its first byte, a key's type, steers the walk as a
  // literal whatever it is. False, with nothing changed, above kMaxPatternLength.
  bool ProcessWildCardPattern(const unsigned char* pattern, unsigned long length);
  std::string_view Pattern() const { return AsText(pattern_, patternLength_); }

  // kFound: a match stands in key and length. kPrefixExhausted: the expansion is over. kNotFound:
  // the first few keys did not match, so go on with GetNextWildCardMatch.
  void GetFirstWildCardMatch(void* cursor, unsigned char* key, unsigned long& length, long* status);
  // kFound, or else the expansion is over: kPrefixExhausted, also at the key limit, or kNotFound at
  // the end of the dictionary.
  void GetNextWildCardMatch(void* cursor, unsigned char* key, unsigned long& length, long* status);

  // 1 when the whole key matches the whole pattern, in at most patternLength * keyLength steps.
  int WildCardCompare(const unsigned char* pattern, unsigned long patternLength,
                      const unsigned char* key, unsigned long keyLength) const;

  // For hosts: the same by type of pattern. For any type but kWildCardPattern they find nothing
  // and leave the status alone.
  bool ProcessPattern(const unsigned char* pattern, unsigned long length, unsigned long copyLength,
                      int type);
  std::string_view RawPattern() const { return AsText(rawPattern_, rawPatternLength_); }
  void GetFirstMatch(void* cursor, unsigned char* key, unsigned long& length, long* status);
  void GetNextMatch(void* cursor, unsigned char* key, unsigned long& length, long* status);

  // Whoever starts an expansion sets these two.
  uint32_t keysExamined = 0;
  uint32_t keyLimit;
  DictionaryFunctionsT* patternLink = nullptr;  // for an owner that chains its patterns

 private:
  int CompareWithPrefix(const unsigned char* key, unsigned long length) const;

  unsigned char prefix_[kMaxPatternLength];  // what comes before the first wildcard, unescaped
  unsigned char pattern_[kMaxPatternLength];
  unsigned char rawPattern_[kMaxPatternLength];
  uint32_t prefixLength_ = 0;
  uint32_t patternLength_ = 0;
  uint32_t rawPatternLength_ = 0;
  int patternType_ = 0;
};
