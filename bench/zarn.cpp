/*
 * Indexes, merges and searches with the Zarn library, whose status codes Call turns into
 * exceptions. IndexWithZarn feeds words into a session and may end it after a number of records,
 * so that each session adds a partition. OptimizeZarn merges them, and ZarnSearcherT opens an
 * index for reading and counts the records that match one query at a time.
 */
#include <zarn.h>

#include <utility>

#include "engine.h"

namespace {

// Calls a function of the library with a status, which must not turn negative.
template <class Function, class... Arguments>
auto Call(Function function, Arguments... arguments) {
  // The check sits in a destructor because that runs after the function has returned, whatever its
  // result type, even void. Destructors do not throw by default, hence noexcept(false).
  struct StatusT {
    long code = kOk;
    ~StatusT() noexcept(false) {
      if (code < 0) throw std::runtime_error(ftGetStatusMessage(&code, nullptr, 0));
    }
  } status;
  return function(arguments..., &status.code);
}

std::string BaseFileIn(const std::string& directory) { return directory + "/index"; }

struct DeleteManagerT {
  void operator()(IndexManagerT* manager) const {
    long status;
    ftDeleteIndexManager(manager, &status);
  }
};
using ManagerT = std::unique_ptr<IndexManagerT, DeleteManagerT>;

ManagerT MakeManager(const std::string& directory) {
  ftSetLocationForTemporaryFiles((directory + "/").c_str());
  return ManagerT(Call(ftCreateIndexManager));
}

std::string QueryText(QueryClassT kind, const WordsT& words) {
  switch (kind) {
    case kOr:
      return Join(words, " | ");
    case kPhrase:
      return '"' + Join(words, " ") + '"';
    case kWithin:
      return Join(words, " w:" + std::to_string(kWithinDistance) + " ");
    case kPrefix:
      return words.front() + "*";
    default:
      return Join(words, " ");
  }
}

class ZarnSearcherT : public SearcherT {
 public:
  explicit ZarnSearcherT(const std::string& directory) : manager_(MakeManager(directory)) {
    IndexManagerT* const manager = manager_.get();
    Call(ftOpenIndexReadOnly, manager, BaseFileIn(directory).c_str());
    Call(ftStartRetrievalSession, manager);
    Call(ftSetMaxRankedHits, manager, UINT32_MAX);
  }

  size_t Count(QueryClassT kind, const WordsT& words) override {
    const std::string text = QueryText(kind, words);
    // A word turns into "0x" and two digits a byte, so a single letter grows to four bytes; the
    // last byte is for the NUL.
    std::vector<unsigned char> query(4 * text.size() + 1);
    ftConvertQuery(reinterpret_cast<const unsigned char*>(text.c_str()), query.data());
    const bool ranked = kind == kRanked;
    IndexManagerT* const manager = manager_.get();
    // The first query argument is for ranking and the second for Boolean search; the unused one is
    // null.
    QueryVectorBaseT* const result = Call(ftProcessQuery, manager, ranked ? query.data() : nullptr,
                                          ranked ? nullptr : query.data());
    unsigned long total, records, hits;
    Call(ftNumHits, result, &total, &records, &hits);
    Call(ftDeleteResultVector, result);
    // Cut to ten, because the other engines stop there too and the counts have to agree.
    return ranked ? std::min<size_t>(records, kBestRanked) : records;
  }

 private:
  ManagerT manager_;
};

}  // namespace

void IndexWithZarn(const TextT& text, const std::string& directory, unsigned long mode,
                   size_t recordsPerPartition) {
  const ManagerT owner = MakeManager(directory);
  IndexManagerT* const manager = owner.get();
  Call(ftCreateIndex, manager, BaseFileIn(directory).c_str(), mode);
  Call(ftOpenIndex, manager, BaseFileIn(directory).c_str());

  IndexerT* session = nullptr;
  WordTypeT word{};
  size_t records = 0;
  bool recordEnded = false;
  const auto endSession = [&] {
    // Clears the pointer, so that the next word starts a new session and a second call does
    // nothing.
    if (session) Call(ftEndIndexingSession, manager, std::exchange(session, nullptr), nullptr, 0);
  };
  const auto onWord = [&](std::string_view bytes) {
    if (!session) {
      session = Call(ftStartIndexingSession, manager);
    } else if (recordEnded) {
      // The move to a new record waits for its first word, so no empty record follows the last. A
      // new session begins with a record of its own and needs no such move.
      Call(ftIncrementRecord, session, &word);
    }
    recordEnded = false;
    word.length = bytes.copy(reinterpret_cast<char*>(word.text), sizeof word.text);
    Call(ftIndexWord, session, &word);
  };
  ReadText(text, onWord, [&] {
    recordEnded = true;
    // With 32, sessions end after records 32, 64 and so on; SIZE_MAX is never reached, which
    // leaves one session.
    if (++records % recordsPerPartition == 0) endSession();
  });
  endSession();
  Call(ftCloseIndex, manager);
}

void OptimizeZarn(const std::string& directory) {
  const ManagerT owner = MakeManager(directory);
  IndexManagerT* const manager = owner.get();
  Call(ftOpenIndex, manager, BaseFileIn(directory).c_str());
  Call(ftOptimizeIndex, manager, ftGetNumberOfUnoptimizedInsertions(manager) + 1);
  Call(ftEndOptimization, manager, nullptr, 0);
  Call(ftCloseIndex, manager);
}

std::unique_ptr<SearcherT> OpenZarn(const std::string& directory) {
  return std::make_unique<ZarnSearcherT>(directory);
}
