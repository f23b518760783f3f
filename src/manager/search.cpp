// Queries and lookups by identifier, over all partitions.
#include <cstring>
#include <ctime>

#include "manager/manager.h"
#include "query/hex.h"
#include "query/ranked.h"
#include "query/result.h"

namespace {

constexpr int kOldestFirst = 1;

// "0x" and the digits of the longest identifier that can be indexed.
constexpr size_t kMaxIDTextLength = 242;

}  // namespace

RankedManagerT::RankedManagerT(IndexManagerT* manager, const unsigned char* query,
                               QueryVectorBaseT* filter, int direction, int weightMode,
                               unsigned long maxHits)
    : RankedManagerT(manager->readers, &manager->deleter, query, filter, direction, weightMode,
                     maxHits) {}

QueryVectorBaseT* IndexManagerT::ProcessQuery(const unsigned char* firstQuery,
                                              const unsigned char* booleanQuery, long* status) {
  if (readers.empty()) return Failure(status, kNoRetrievalSession);
  FieldMarksT marks(readers);
  const QueryOptionsT options{.time = Clamp32(std::time(nullptr)), .fieldMarks = &marks};
  std::unique_ptr<UncompressedQueryVectorT> result;
  for (const auto& reader : readers) {
    OwnedVectorT hits(reader->ProcessQuery(firstQuery, booleanQuery, &options, &deleter, status));
    if (*status < 0) return nullptr;
    if (!hits || hits->numRecords == 0) continue;
    // An operator has left the deleted records out, and a lone partition's numbers are global.
    if (readers.size() == 1 && hits->kind == kUncompressedVectorKind) return hits.release();
    if (!result && !(result = MakeResult(status))) return nullptr;
    CopyLiveHits(*result, hits.get(), {&deleter, reader->recordBase}, reader->recordBase, status);
    if (*status < 0) return nullptr;
  }
  return result && result->numRecords > 0 ? Rewound(result.release(), status) : NoHits(status);
}

QueryVectorBaseT* IndexManagerT::ProcessRankedQuery(const unsigned char* rankedQuery,
                                                    const unsigned char* booleanQuery,
                                                    long* status) {
  OwnedVectorT filter(booleanQuery ? ProcessQuery(nullptr, booleanQuery, status) : nullptr);
  if (!rankedQuery || (booleanQuery && !filter)) return filter.release();
  if (readers.empty()) return Failure(status, kNoRetrievalSession);
  RankedManagerT ranking(this, rankedQuery, filter.get(), kOldestFirst, Options().WeightMode(),
                         maxRankedHits);
  ranking.SetNormalize(normalizeHits);
  return Rewound(ranking.ParseQuery(status), status);
}

// Of several records with one identifier, the newest is the answer.
void IndexManagerT::FindRecordID(const unsigned char* idText, unsigned long* record, long* status) {
  *record = 0;
  if (readers.empty()) return Fail(status, kNoRetrievalSession);
  const char* const text = std::strchr(AsChars(idText), '0');
  if (!text || !HasHexPrefix(AsBytes(text))) return Fail(status, kTermNotHex);
  if (std::strlen(text) > kMaxIDTextLength) return Fail(status, kBadKeyLength);
  unsigned char term[kMaxIDTextLength + sizeof "6d"];
  BinaryWordToHexWord(term, &kRecordIDKeyType, 1);
  std::strcat(reinterpret_cast<char*>(term), text + kHexPrefixLength);

  for (auto newest = readers.rbegin(); newest != readers.rend(); ++newest) {
    PartitionReaderT* const reader = newest->get();
    const OwnedVectorT hits(reader->FindRecordID(term, &deleter, status));
    if (*status < 0) return;
    if (!hits || hits->numRecords == 0) continue;
    *record = reader->recordBase + hits->lastAddedRecord;
    *status = kEndOfVector;
    return;
  }
}
