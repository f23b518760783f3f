/*
 * Indexes a text into one FTS5 table and counts a query's matches in it. Indexing joins the words
 * of a record with spaces and inserts them when the record ends, all in one transaction. A
 * searcher prepares two statements once, for plain counts and for the best ranked, and each query
 * then binds its match expression to one of them.
 */
#include <sqlite3.h>

#include "engine.h"

namespace {

using StatementT = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

class DatabaseT {
 public:
  explicit DatabaseT(const std::string& directory) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    Check(sqlite3_open_v2((directory + "/index").c_str(), &database_, flags, nullptr));
  }
  DatabaseT(const DatabaseT&) = delete;
  ~DatabaseT() { sqlite3_close(database_); }

  void Execute(const char* sql) { Check(sqlite3_exec(database_, sql, nullptr, nullptr, nullptr)); }

  StatementT Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr));
    return {statement, sqlite3_finalize};
  }

  // Runs a statement of one parameter, and gives the first value that it yields, if any.
  size_t Run(const StatementT& statement, const std::string& text) {
    // SQLite does not copy the text, so it has to stay alive until the step below is done.
    sqlite3_bind_text(statement.get(), 1, text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
    const bool hasRow = sqlite3_step(statement.get()) == SQLITE_ROW;
    const size_t value = hasRow ? sqlite3_column_int64(statement.get(), 0) : 0;
    // Resetting reports an error of the step as well, so a failed step ends here and not as a
    // count of 0. The column is read first, for the reset drops the row.
    Check(sqlite3_reset(statement.get()));
    return value;
  }

 private:
  void Check(int result) const {
    if (result != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(database_));
  }

  sqlite3* database_ = nullptr;
};

// Lower-case words are never keywords, so they need no quotes.
std::string MatchText(QueryClassT kind, const WordsT& words) {
  switch (kind) {
    case kOr:
    case kRanked:
      return Join(words, " OR ");
    case kPhrase:
      return Join(words, " + ");
    case kWithin:  // NEAR counts the words between the two
      // Words at a distance of 5 have 4 others between them.
      return "NEAR(" + Join(words, " ") + ", " + std::to_string(kWithinDistance - 1) + ")";
    case kPrefix:
      return words.front() + "*";
    default:
      return Join(words, " AND ");
  }
}

class Fts5SearcherT : public SearcherT {
 public:
  explicit Fts5SearcherT(const std::string& directory) : database_(directory) {
    // All of the index in memory, and no locking between queries.
    database_.Execute("PRAGMA cache_size = -1048576; PRAGMA locking_mode = EXCLUSIVE");
  }

  size_t Count(QueryClassT kind, const WordsT& words) override {
    return database_.Run(kind == kRanked ? best_ : count_, MatchText(kind, words));
  }

 private:
  // Declared first and so destroyed last: the database closes only after its statements are
  // finalised.
  DatabaseT database_;
  StatementT count_ = database_.Prepare("SELECT count(*) FROM t WHERE t MATCH ?");
  // The limit sits in an inner query, so the ranking is done and at most ten rows are counted.
  StatementT best_ = database_.Prepare(
      "SELECT count(*) FROM (SELECT rowid FROM t WHERE t MATCH ? ORDER BY bm25(t) LIMIT " +
      std::to_string(kBestRanked) + ")");
};

}  // namespace

void IndexWithFts5(const TextT& text, const std::string& directory) {
  DatabaseT database(directory);
  // Without BEGIN, each insert would be committed on its own, which is far slower.
  database.Execute("CREATE VIRTUAL TABLE t USING fts5(body, content='', tokenize=ascii); BEGIN");
  const StatementT insert = database.Prepare("INSERT INTO t(body) VALUES (?)");
  std::string record;
  const auto onWord = [&](std::string_view word) { record.append(word).push_back(' '); };
  ReadText(text, onWord, [&] {
    database.Run(insert, record);
    record.clear();
  });
  database.Execute("COMMIT");
}

std::unique_ptr<SearcherT> OpenFts5(const std::string& directory) {
  return std::make_unique<Fts5SearcherT>(directory);
}
