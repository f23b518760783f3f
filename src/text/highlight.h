#pragma once

#include <forward_list>

#include "storage/dictionary.h"
#include "zarn.h"

// The wildcard patterns of a query, for telling which words of a text it matched.
class ZARN_API WordHighlighterT {
 public:
  // Writes the status only when it fails, and then keeps the patterns as they were.
  BooleanT AddWildcard(const unsigned char* pattern, unsigned long length, long* status);
  BooleanT Match(const unsigned char* word, unsigned long length) const;

 private:
  std::forward_list<DictionaryFunctionsT> patterns_;  // the newest first
};
