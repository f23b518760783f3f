/*
 * Keeps a query's wildcard patterns and tries a word against them in turn until one fits; with no
 * patterns, no word matches.
 */
#include "text/highlight.h"

#include <algorithm>

#include "storage/status.h"

BooleanT WordHighlighterT::AddWildcard(const unsigned char* pattern, unsigned long length,
                                       long* status) {
  // Checked before a node is added, so a pattern that is too long leaves the list untouched.
  if (length > kMaxPatternLength) return Failure(status, kBadKeyLength);
  return Shielded(
      status, [&] { return patterns_.emplace_front().ProcessWildCardPattern(pattern, length); });
}

BooleanT WordHighlighterT::Match(const unsigned char* word, unsigned long length) const {
  return std::any_of(patterns_.begin(), patterns_.end(), [&](const DictionaryFunctionsT& compiled) {
    const std::string_view pattern = compiled.Pattern();
    return compiled.WildCardCompare(AsBytes(pattern.data()), pattern.size(), word, length);
  });
}
