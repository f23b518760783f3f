// A query, or a lookup by identifier, in one partition from start to end.
#include "query/hex.h"
#include "query/state.h"
#include "storage/pstring.h"

namespace {

// Lends the state what came with a query, and sees to it that nothing of the query is left after.
class QueryScopeT {
 public:
  QueryScopeT(PartitionReaderT& reader, const ZarnRecordDeleterT* deleter, FieldMarksT* marks)
      : reader_(reader), query_(reader.Query()) {
    Lend(deleter, marks);
  }
  QueryScopeT(const QueryScopeT&) = delete;
  // The text, the deleted records and the field marks belong to the caller, while the state lives
  // on with the reader. All three pointers are dropped here, on every way out of ProcessQuery.
  ~QueryScopeT() {
    reader_.ClearQuery();
    query_.queryText = nullptr;
    Lend(nullptr, nullptr);
  }

 private:
  void Lend(const ZarnRecordDeleterT* deleter, FieldMarksT* marks) {
    query_.recordDeleter = deleter;
    query_.fieldMarks = marks;
    // A new processor replaces the old one, so inputs entered for an earlier query go with it.
    query_.queryProcessor = {reader_.header.partitionRecords, deleter, reader_.recordBase};
  }

  PartitionReaderT& reader_;
  QueryStateT& query_;
};

}  // namespace

QueryStateT& PartitionReaderT::Query() {
  if (!query_) query_ = std::make_shared<QueryStateT>();
  return *query_;
}

// Leaves queryText alone and creates no state if there is none yet. The node pointers are reset
// together with the nodes, so none is left pointing at a former tree.
void PartitionReaderT::ClearQuery() {
  if (!query_) return;
  QueryStateT& query = *query_;
  query.rootNode = query.currentNode = query.previousNode = query.holder = nullptr;
  query.depth = 0;
  query.nodes.clear();
  ClearListStack(&query.listStack);
}

QueryVectorBaseT* PartitionReaderT::ProcessQuery(const unsigned char*,
                                                 const unsigned char* booleanQuery,
                                                 const QueryOptionsT* options,
                                                 const ZarnRecordDeleterT* deleter, long* status) {
  // Comes before the check for a null query, so a partition without words answers any query with
  // an empty vector.
  if (!header.hasWords) return MakeResult(status, kEmptyBlockBytes).release();
  if (!booleanQuery) return Failure(status, kBadQuery);
  // Must stand before the first lookup, because even a single term is copied by the processor that
  // this sets up with the deleted records.
  const QueryScopeT scope(*this, deleter, options ? options->fieldMarks : nullptr);
  *status = kOk;
  QueryVectorBaseT* const single = CheckSingleQuery(booleanQuery, status);
  if (single || *status < 0) return Rewound(single, status);
  PreprocessExpression(booleanQuery, status);
  // The result is complete before the scope ends and clears the tree it was computed from.
  return *status < 0 ? nullptr : Rewound(ProcessLogicalQuery(status), status);
}

QueryVectorBaseT* PartitionReaderT::FindRecordID(const unsigned char* hexKey,
                                                 const ZarnRecordDeleterT* deleter, long* status) {
  KeyT key;
  HexWordToBinaryWord(key.Bytes(), hexKey);
  const OwnedVectorT hits(KeyVector(key.Bytes(), status));
  if (!hits) return nullptr;
  // A processor of its own leaves the query state untouched. It borrows `hits`, which is deleted
  // on return, so the caller gets a copy without deleted records.
  QueryProcessorT processor(header.partitionRecords, deleter, recordBase);
  processor.ProcessVector(hits.get(), status);
  return Rewound(processor.ProcessCopy(status), status);
}
