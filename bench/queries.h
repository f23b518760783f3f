#pragma once

#include <array>
#include <string>
#include <vector>

#include "text.h"

enum QueryClassT { kWord, kAnd, kOr, kPhrase, kWithin, kPrefix, kRanked, kQueryClasses };

constexpr std::array<const char*, kQueryClasses> kClassNames = {
    "word", "and", "or", "phrase", "within", "prefix", "ranked"};

constexpr unsigned kWithinDistance = 5;
constexpr unsigned kBestRanked = 10;

using WordsT = std::vector<std::string>;

struct WorkloadT {
  size_t records = 0;
  size_t words = 0;
  std::array<std::vector<WordsT>, kQueryClasses> queries;
};

// The same queries for the same text, every time. Their words come from random places in it, so a
// word is asked for as often as it is written.
WorkloadT MakeWorkload(const TextT& text);

std::string Join(const WordsT& words, std::string_view separator);
