/*
 * Draws the queries of every class from the text itself, repeatably, as the seed is fixed.
 * ReadCorpus turns the text into word numbers and marks the commonest words. DrawQuery then takes
 * words that stand close together within one record, and MakeWorkload calls it until each class
 * has enough or too many draws have been made.
 */
#include "queries.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <span>
#include <unordered_map>

namespace {

constexpr size_t kQueriesPerClass = 200;
constexpr size_t kStretch = 8;     // the words of one query come from so many in a row
constexpr size_t kCommonest = 50;  // so many words are asked for only in phrases
constexpr size_t kPrefixLength = 4;
constexpr size_t kMostDraws = 1000000;
constexpr unsigned kSeed = 2026;

// The text as the numbers of its words.
struct CorpusT {
  WordsT vocabulary;
  std::vector<bool> common;
  std::vector<uint32_t> words;
  std::vector<size_t> recordEnds;
};

CorpusT ReadCorpus(const TextT& text) {
  CorpusT corpus;
  std::unordered_map<std::string, uint32_t> numbers;
  const auto onWord = [&](std::string_view word) {
    // The size is read before the insertion, so a new word's number is also its index in the
    // vocabulary.
    const auto [entry, isNew] = numbers.try_emplace(std::string(word), numbers.size());
    if (isNew) corpus.vocabulary.emplace_back(word);
    corpus.words.push_back(entry->second);
  };
  ReadText(text, onWord, [&] { corpus.recordEnds.push_back(corpus.words.size()); });

  std::vector<size_t> counts(numbers.size());
  for (const uint32_t word : corpus.words) ++counts[word];
  std::vector<uint32_t> byCount(numbers.size());
  std::iota(byCount.begin(), byCount.end(), 0);
  // The complement puts the highest count first, and equal counts go by number, which keeps the
  // choice the same every time.
  std::ranges::sort(byCount, {}, [&](uint32_t word) { return std::pair(~counts[word], word); });
  corpus.common.resize(numbers.size());
  byCount.resize(std::min(kCommonest, byCount.size()));
  for (const uint32_t word : byCount) corpus.common[word] = true;
  return corpus;
}

// A query from one stretch of the text; no words when the stretch has too few that will do.
WordsT DrawQuery(const CorpusT& corpus, QueryClassT kind, std::mt19937_64& random) {
  const size_t start = random() % corpus.words.size();
  // Ends of 3 and 7 put word 3 in the second record, whose end is 7.
  const size_t recordEnd = *std::ranges::upper_bound(corpus.recordEnds, start);
  const auto stretch =
      std::span(corpus.words).subspan(start, std::min(kStretch, recordEnd - start));
  // The whole array is built for each draw, so the generator moves on here whatever the class.
  const size_t wanted = std::array<size_t, kQueryClasses>{1, 2, 3, 2 + random() % 2, 2, 1, 3}[kind];

  WordsT words;
  for (const uint32_t number : stretch) {
    // A phrase takes the words just as they stand, since leaving any out would join words that are
    // not neighbours.
    const std::string& word = corpus.vocabulary[number];
    if (kind == kPhrase || (!corpus.common[number] && std::ranges::count(words, word) == 0 &&
                            (kind != kPrefix || word.size() >= kPrefixLength))) {
      words.push_back(kind == kPrefix ? word.substr(0, kPrefixLength) : word);
    }
  }
  if (words.size() < wanted) return {};
  // Picks the wanted words at random, none twice, by swapping each to the front. A phrase keeps
  // its order.
  for (size_t i = 0; i < wanted && kind != kPhrase; ++i) {
    std::swap(words[i], words[i + random() % (words.size() - i)]);
  }
  words.resize(wanted);
  return words;
}

}  // namespace

WorkloadT MakeWorkload(const TextT& text) {
  const CorpusT corpus = ReadCorpus(text);
  WorkloadT workload{corpus.recordEnds.size(), corpus.words.size(), {}};
  std::mt19937_64 random(kSeed);
  for (int kind = 0; kind < kQueryClasses; ++kind) {
    std::vector<WordsT>& queries = workload.queries[kind];
    for (size_t draws = 0; queries.size() < kQueriesPerClass; ++draws) {
      if (corpus.words.empty() || draws == kMostDraws) {
        throw std::runtime_error("the text has too few different words");
      }
      WordsT words = DrawQuery(corpus, QueryClassT(kind), random);
      if (!words.empty()) queries.push_back(std::move(words));
    }
  }
  return workload;
}

std::string Join(const WordsT& words, std::string_view separator) {
  std::string text;
  for (const std::string& word : words) text.append(text.empty() ? "" : separator).append(word);
  return text;
}
