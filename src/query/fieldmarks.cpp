/*
 * Asks the partitions in turn whether one holds the name, and answers from memory when the name
 * comes again.
 */
#include "query/fieldmarks.h"

#include <algorithm>

#include "storage/pstring.h"

bool FieldMarksT::Exist(const unsigned char* name, long* status) {
  const auto [entry, isNew] = known_.try_emplace(std::string(KeyText(name)));
  if (isNew) {
    entry->second = std::ranges::any_of(readers_, [&](const auto& reader) {
      return *status >= 0 && reader->HoldsKey(name, status);
    });
  }
  return entry->second;
}
