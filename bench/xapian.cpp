/*
 * Indexes a text with Xapian and counts a query's matches through one of two Enquire objects on
 * the same database. The counting one has no weights and ignores order, while the ranking one
 * keeps the default weighting and fetches just the best. Words are numbered from 1 within each
 * record, which phrase and near queries rely on.
 */
#include <xapian.h>

#include "engine.h"

namespace {

Xapian::Query MakeQuery(QueryClassT kind, const WordsT& words) {
  using Xapian::Query;
  switch (kind) {
    case kOr:
    case kRanked:
      return {Query::OP_OR, words.begin(), words.end()};
    case kPhrase:
      return {Query::OP_PHRASE, words.begin(), words.end()};
    case kWithin:  // the window counts both its ends
      // A distance of 5 spans 6 words with both ends.
      return {Query::OP_NEAR, words.begin(), words.end(), kWithinDistance + 1};
    case kPrefix:
      // The 0 sets no limit on how many terms a prefix may expand to.
      return {Query::OP_WILDCARD, words.front(), 0, Query::WILDCARD_LIMIT_ERROR, Query::OP_OR};
    default:
      return {Query::OP_AND, words.begin(), words.end()};
  }
}

class XapianSearcherT : public SearcherT {
 public:
  explicit XapianSearcherT(const std::string& directory) : database_(directory) {
    counting_.set_weighting_scheme(Xapian::BoolWeight());
    counting_.set_docid_order(Xapian::Enquire::DONT_CARE);
  }

  size_t Count(QueryClassT kind, const WordsT& words) override {
    if (kind == kRanked) {
      ranking_.set_query(MakeQuery(kind, words));
      return ranking_.get_mset(0, kBestRanked).size();
    }
    // Asked to check every record, it gives an exact count without keeping any.
    counting_.set_query(MakeQuery(kind, words));
    return counting_.get_mset(0, 0, database_.get_doccount()).get_matches_estimated();
  }

 private:
  Xapian::Database database_;
  Xapian::Enquire counting_{database_};
  Xapian::Enquire ranking_{database_};
};

}  // namespace

void IndexWithXapian(const TextT& text, const std::string& directory) {
  Xapian::WritableDatabase database(directory,
                                    Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_NO_TERMLIST);
  Xapian::Document record;
  Xapian::termpos position = 0;
  const auto onWord = [&](std::string_view word) {
    record.add_posting(std::string(word), ++position);
  };
  ReadText(text, onWord, [&] {
    database.add_document(record);
    // Without a new document, the next record would hold the words of this one too.
    record = {};
    position = 0;
  });
  // Closing commits what is pending and can throw, while an error in the destructor would be lost.
  database.close();
}

std::unique_ptr<SearcherT> OpenXapian(const std::string& directory) {
  return std::make_unique<XapianSearcherT>(directory);
}
