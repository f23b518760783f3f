// Gives Zarn, SQLite FTS5 and Xapian the same work, and prints what each took as Markdown.
// Fails if they disagree on how many records match any query.
#include <stdlib.h>
#include <zarn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine.h"
#include "indexing.h"

namespace {

constexpr int kQueryRounds = 5;
constexpr int kIndexingRounds = 3;
// An engine whose best time so far reaches this is not indexed again: a first run of 5 seconds is
// the only one.
constexpr double kTooSlowToRepeat = 4;  // seconds
constexpr int kManyCopies = 10;
constexpr size_t kManyPartitions = 32;
constexpr double kMicroseconds = 1e6;

struct RowT {
  std::string name;
  IndexingT indexing;
  std::unique_ptr<SearcherT> searcher;
  bool hasPositions = true;
  std::array<double, kQueryClasses> microseconds{};  // for one query; 0 where it does not apply
};

// A directory for all the indexes, under $TMPDIR.
struct WorkspaceT {
  std::string root = std::filesystem::temp_directory_path() / "zarn-bench-XXXXXX";

  WorkspaceT() {
    if (!mkdtemp(root.data())) throw std::runtime_error("cannot make " + root);
  }
  // In Run the rows are declared after the workspace, so their searchers close before this removes
  // the files.
  ~WorkspaceT() { std::filesystem::remove_all(root); }

  std::string Directory(const std::string& name) const {
    std::filesystem::create_directory(root + "/" + name);
    return root + "/" + name;
  }
};

// Only the time is the best of the rounds; the disk and memory figures stay those of the first.
// Each round empties the directory, so the index of the last one is left there to be opened.
IndexingT BestIndexing(const std::string& engine, const TextT& text, const std::string& directory) {
  IndexingT best = MeasureIndexing(engine, text, directory);
  for (int round = 1; round < kIndexingRounds && best.seconds < kTooSlowToRepeat; ++round) {
    best.seconds = std::min(best.seconds, MeasureIndexing(engine, text, directory).seconds);
  }
  return best;
}

// The engines take turns within each round, so that a busy moment of the machine spares none.
void TimeQueries(std::span<RowT> rows, QueryClassT kind, const std::vector<WordsT>& queries) {
  std::vector<size_t> expected;
  // The first row sets the counts that the others must match, so it has to be one with positions.
  // This pass is not timed.
  for (const WordsT& words : queries) expected.push_back(rows.front().searcher->Count(kind, words));
  for (int round = 0; round < kQueryRounds; ++round) {
    for (RowT& row : rows) {
      if (!row.hasPositions && (kind == kPhrase || kind == kWithin)) continue;
      const double seconds = Seconds([&] {
        for (size_t i = 0; i < queries.size(); ++i) {
          if (row.searcher->Count(kind, queries[i]) == expected[i]) continue;
          throw std::runtime_error(row.name + " and " + rows.front().name + " disagree on the " +
                                   kClassNames[kind] + " query " + Join(queries[i], " "));
        }
      });
      // 200 queries in 0.01 seconds make 50 µs each.
      const double each = seconds * kMicroseconds / static_cast<double>(queries.size());
      // The field starts at 0, which would win every comparison, so the first round overwrites it.
      row.microseconds[kind] = round == 0 ? each : std::min(row.microseconds[kind], each);
    }
  }
}

void PrintCell(double value, int decimals) {
  value > 0 ? std::printf(" %.*f |", decimals, value) : std::printf(" |");
}

void PrintTable(std::span<const RowT> rows) {
  std::printf("| | index s | MiB on disk | MiB of memory |");
  for (const char* name : kClassNames) std::printf(" %s µs |", name);
  std::printf("\n|---|");
  for (int column = 0; column < 3 + kQueryClasses; ++column) std::printf("--:|");
  for (const RowT& row : rows) {
    std::printf("\n| %s |", row.name.c_str());
    PrintCell(row.indexing.seconds, 2);
    PrintCell(row.indexing.diskMiB, 0);
    PrintCell(row.indexing.addedMiB, 1);
    for (const double time : row.microseconds) PrintCell(time, 0);
  }
}

// A ratio below 1 means that Zarn was faster: 30 µs against 40 and 60 gives 30 / 40 = 0.75. The
// two empty cells stand under disk and memory.
void PrintRatios(const RowT& zarn, const RowT& fts5, const RowT& xapian) {
  std::printf("\n| Zarn ÷ the better | %.2f | | |",
              zarn.indexing.seconds / std::min(fts5.indexing.seconds, xapian.indexing.seconds));
  double product = 1;
  for (int kind = 0; kind < kQueryClasses; ++kind) {
    const double ratio =
        zarn.microseconds[kind] / std::min(fts5.microseconds[kind], xapian.microseconds[kind]);
    PrintCell(ratio, 2);
    // Ranked queries stay out of the product, which leaves six factors and hence the sixth root
    // below.
    if (kind != kRanked) product *= ratio;
  }
  std::printf("\n\nGeometric mean of the six Boolean ratios: %.2f\n",
              std::pow(product, 1.0 / (kQueryClasses - 1)));
}

void Run(const TextT& text) {
  const WorkspaceT workspace;
  const WorkloadT workload = MakeWorkload(text);
  std::printf("%zu records, %zu words\n\n", workload.records, workload.words);
  std::fflush(stdout);

  std::vector<RowT> rows;
  // The order matters: TimeQueries takes row 0 as its reference, and the ratios below pick rows 0,
  // 1 and 2 by number.
  for (const auto& [name, open] : {std::pair("FTS5", &OpenFts5), std::pair("Xapian", &OpenXapian),
                                   std::pair("Zarn", &OpenZarn)}) {
    const std::string directory = workspace.Directory(name);
    // Braces evaluate from left to right, so the index is built before it is opened.
    rows.push_back({name, BestIndexing(name, text, directory), open(directory)});
  }
  // Variants are indexed once and within this process, so only their time is known and their size
  // cells stay empty. Those not in word mode sit out the phrase and within queries.
  const auto addVariant = [&](const char* name, unsigned long mode, size_t recordsPerPartition) {
    const std::string directory = workspace.Directory(name);
    const double seconds =
        Seconds([&] { IndexWithZarn(text, directory, mode, recordsPerPartition); });
    rows.push_back({name, {seconds}, OpenZarn(directory), mode == WordMode});
    return directory;
  };
  addVariant("Zarn, record mode", RecordMode, SIZE_MAX);
  addVariant("Zarn, idf mode", IdfMode, SIZE_MAX);
  // Rounded up, so that no 33rd partition appears: 1000 records give 1031 / 32 = 32 in each, and
  // the last one takes the remaining 8.
  const std::string split = addVariant("Zarn, 32 partitions", WordMode,
                                       (workload.records + kManyPartitions - 1) / kManyPartitions);

  for (int kind = 0; kind < kQueryClasses; ++kind) {
    TimeQueries(rows, QueryClassT(kind), workload.queries[kind]);
  }
  PrintTable(rows);
  PrintRatios(rows[2], rows[0], rows[1]);

  // A copy, because the rows are cleared next. That closes the searcher on the split index before
  // it is optimised.
  const IndexingT once = rows[2].indexing;
  rows.clear();
  const double merging = Seconds([&] { OptimizeZarn(split); });
  std::printf("Optimising the 32 partitions into one: %.2f s, %.2f of the time to index\n", merging,
              merging / once.seconds);
  const IndexingT many =
      BestIndexing("Zarn", {text.path, kManyCopies}, workspace.Directory("many"));
  std::printf("Indexing ten times the text: %.2f s, %.1f times as long, in %.1f MiB of memory\n",
              many.seconds, many.seconds / once.seconds, many.addedMiB);
}

}  // namespace

int main(int argc, char** argv) try {
  const std::span arguments(argv + 1, argc - 1);
  if (arguments.size() == 1) {
    Run({arguments[0]});
  } else if (arguments.size() == 5 && arguments[0] == kIndexingArgument) {
    RunIndexingProcess(arguments.subspan(1));
  } else {
    throw std::runtime_error("usage: bench TEXT-FILE");
  }
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  std::fprintf(stderr, "bench: %s\n", error.what());
  // In an indexing process, this exit status is how the parent learns of the failure.
  return EXIT_FAILURE;
}
