// Runs the examples of docs/guide.md, as they stand there.
#include <fstream>

#include "support/testindex.h"

namespace {

using RowT = std::vector<std::string>;

// The lines of every code block of a kind, cut into columns wherever two blanks meet.
std::vector<RowT> RowsOf(const std::string& kind) {
  std::ifstream guide(ZARN_TEST_DIR "/../docs/guide.md");
  std::vector<RowT> rows;
  bool inside = false;
  for (std::string line; std::getline(guide, line);) {
    if (line.starts_with("```")) {
      // A closing fence has no kind behind it, so it compares unequal and ends the block. The
      // fence of another kind does the same.
      inside = line == "```" + kind;
    } else if (inside) {
      RowT& row = rows.emplace_back();
      // Single blanks stay inside a column: "a b   1 2" gives "a b" and "1 2". In the last column
      // `end` is npos, which takes the rest of the line and also ends the loop.
      for (size_t start = 0, end; start != line.npos; start = line.find_first_not_of(' ', end)) {
        end = line.find("  ", start);
        row.push_back(line.substr(start, end - start));
      }
    }
  }
  // A renamed block would otherwise give no rows, and the loops over them would pass without
  // testing anything.
  EXPECT_FALSE(rows.empty()) << "the guide has no block of " << kind;
  return rows;
}

std::string Spelled(const HitListT& hits) {
  std::string text;
  for (const unsigned long record : RecordsOf(hits)) text += ' ' + std::to_string(record);
  // Each number was added with a blank before it, so the first character is dropped.
  return text.empty() ? "none" : text.substr(1);
}

TEST(Guide, EveryExampleFindsTheRecordsThatItLists) {
  ScratchT scratch;
  TestIndexT index(scratch);
  TestRecordsT records;
  for (const RowT& row : RowsOf("records")) records.emplace_back(row.at(1));
  index.Add(records);

  for (const RowT& row : RowsOf("boolean")) {
    std::string query = row.at(0);
    // The conversion changes the text in place, which is why the query is a copy of the column.
    ftLongQueryFormToShortQueryForm(reinterpret_cast<unsigned char*>(query.data()), 10);
    // The shortened text ends at its NUL while the string keeps its old size, so c_str() is what
    // cuts it off.
    EXPECT_EQ(Spelled(index.Hits(query.c_str())), row.at(1)) << row.at(0);
  }
  for (const RowT& row : RowsOf("ranked")) {
    EXPECT_EQ(Spelled(index.Ranked(row.at(0))), row.at(1)) << row.at(0);
  }
}

}  // namespace
