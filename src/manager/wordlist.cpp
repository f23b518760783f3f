// The words of all partitions as one list. A cursor holds only its word, so each step looks that
// word up again in every partition.
#include "manager/manager.h"
#include "query/result.h"
#include "storage/pstring.h"
#include "storage/statsdb.h"

namespace {

// The sign of pstrcmp(b, a) when b lies that way from a.
enum DirectionT { kBackward = -1, kForward = 1 };

struct CountedWordT {
  KeyT word;
  unsigned long records = 0;
  unsigned long hits = 0;
};

// The partition's nearest word in one direction from the key, which itself counts if `inclusive`.
bool NearestIn(PartitionReaderT& reader, const KeyT& key, DirectionT direction, bool inclusive,
               CountedWordT& nearest, long* status) {
  if (!reader.HasKeys()) return false;
  BooleanT found;
  reader.FindKey(key.Bytes(), found, nearest.records, nearest.hits, status);
  if (*status < 0) return false;
  const bool there = found ? inclusive : pstrcmp(reader.currentKey, key.Bytes()) * direction > 0;
  if (there && reader.currentKey[1] != kWordKeyType) return false;
  const auto take = there                   ? &PartitionReaderT::CurrentKey
                    : direction == kForward ? &PartitionReaderT::NextKey
                                            : &PartitionReaderT::PreviousKey;
  long outcome = kOk;
  (reader.*take)(nearest.word.Bytes(), nearest.records, nearest.hits, &outcome);
  if (outcome != kEndOfWordList) *status = outcome;
  // Only a damaged dictionary steps the wrong way, but it would keep a walk from ending.
  if (outcome == kOk && !there && pstrcmp(reader.currentKey, key.Bytes()) * direction <= 0) {
    return Failure(status, kReadFailed);
  }
  return outcome == kOk;
}

// The same over all partitions, with the counts summed. None after a failure.
std::optional<CountedWordT> Nearest(ReadersT readers, const unsigned char* word,
                                    DirectionT direction, bool inclusive, long* status) {
  *status = kOk;
  const KeyT key = WordKey(word);
  // A word that had to be cut lies just after its key.
  if (word[0] == kMaxKeyLength) inclusive = direction == kBackward;
  std::optional<CountedWordT> best;
  for (const auto& reader : readers) {
    CountedWordT offer;
    const bool offered = NearestIn(*reader, key, direction, inclusive, offer, status);
    if (*status < 0) return std::nullopt;
    if (!offered) continue;
    const int lead = best ? pstrcmp(best->word.Bytes(), offer.word.Bytes()) * direction : 1;
    if (lead > 0) {
      best = offer;
    } else if (lead == 0) {
      best->records = Clamp32(best->records + offer.records);
      best->hits = Clamp32(best->hits + offer.hits);
    }
  }
  return best;
}

void StandOn(DictionaryCursorT* cursor, const CountedWordT& word) {
  CopyKey(cursor->key, word.word.Bytes());
  cursor->records = word.records;
  cursor->hits = word.hits;
}

void Step(ReadersT readers, DirectionT direction, DictionaryCursorT* cursor, unsigned char* key,
          unsigned long& records, unsigned long& hits, long* status) {
  const std::optional<CountedWordT> next = Nearest(readers, cursor->key, direction, false, status);
  if (*status < 0) return;
  if (next) StandOn(cursor, *next);
  CopyKey(key, cursor->key);
  records = next ? next->records : 0;
  hits = next ? next->hits : 0;
  if (!next) *status = kEndOfWordList;
}

}  // namespace

void IndexManagerT::FindKey(DictionaryCursorT* cursor, const unsigned char* key, BooleanT* found,
                            unsigned long& records, unsigned long& hits, long* status) {
  const std::optional<CountedWordT> nearest = Nearest(readers, key, kForward, true, status);
  if (*status < 0) return;
  *found = nearest && nearest->word.Text() == KeyText(key);
  if (*found) {
    records = nearest->records;
    hits = nearest->hits;
  }
  StandOn(cursor, nearest.value_or(CountedWordT()));
}

void IndexManagerT::CurrentKey(const DictionaryCursorT* cursor, unsigned char* key,
                               unsigned long& records, unsigned long& hits, long* status) const {
  *status = kOk;
  CopyKey(key, cursor->key);
  records = cursor->records;
  hits = cursor->hits;
}

void IndexManagerT::NextKey(DictionaryCursorT* cursor, unsigned char* key, unsigned long& records,
                            unsigned long& hits, long* status) {
  Step(readers, kForward, cursor, key, records, hits, status);
}

void IndexManagerT::PreviousKey(DictionaryCursorT* cursor, unsigned char* key,
                                unsigned long& records, unsigned long& hits, long* status) {
  Step(readers, kBackward, cursor, key, records, hits, status);
}

QueryVectorBaseT* IndexManagerT::GetCurrentQueryVector(const DictionaryCursorT* cursor,
                                                       long* status) {
  *status = kOk;
  auto result = MakeResult(status);
  if (!result || cursor->key[0] == kMaxKeyLength) return result.release();
  const KeyT key = WordKey(cursor->key);
  for (const auto& reader : readers) {
    if (reader->HoldsKey(key.Bytes(), status)) {
      const OwnedVectorT list(reader->GetCurrentQueryVector(status));
      if (list) result->Append(list.get(), reader->recordBase, status);
    }
    if (*status < 0) return nullptr;
  }
  return Rewound(result.release(), status);
}

void IndexManagerT::OutputStatsFile(const unsigned char* fileName, long* status) {
  *status = kOk;
  StatsDatabaseT database;
  database.Create(fileName ? AsChars(fileName) : "", status);
  if (*status >= 0) database.StartAdditions(status);
  for (KeyT word; *status >= 0;) {
    const std::optional<CountedWordT> next =
        Nearest(readers, word.Bytes(), kForward, false, status);
    if (!next) break;
    word = next->word;
    database.AddKey(word.Bytes(), next->records, next->hits, status);
  }
  if (*status >= 0) database.EndAdditions(status);
}
