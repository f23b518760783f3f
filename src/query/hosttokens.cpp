// One operator over operands that a host gathers itself, with no query text.
#include "query/hex.h"
#include "query/state.h"
#include "storage/pstring.h"

namespace {

// The operator codes that are no character of the query language.
constexpr unsigned long kCopyCode = 'C';
constexpr unsigned long kMemberCode = 'M';
// Like '&', but RunOperator never joins it with a field.
constexpr unsigned long kFuzzyAndCode = 'r';

OwnedVectorT HexKeyVector(PartitionReaderT& reader, const unsigned char* hexKey, long* status) {
  KeyT key;
  if (hexKey) HexWordToBinaryWord(key.Bytes(), hexKey);
  return OwnedVectorT(reader.KeyVector(key.Bytes(), status));
}

// The field may be null.
QueryVectorBaseT* RunOperator(QueryProcessorT& processor, unsigned long code,
                              unsigned long parameter, QueryVectorBaseT* field, bool positions,
                              long* status) {
  // Field and operator run as one, so that the terms have to meet in one occurrence; for '|' a
  // single term is enough. Without positions these two operators leave the field aside.
  if (field && positions && (code == '&' || code == '|')) {
    return processor.ProcessFieldAnd(field, parameter, code == '|', status);
  }
  switch (code) {
    case '&':
    case kFuzzyAndCode:
      return processor.ProcessAnd(parameter, status);
    case '|':
      return processor.ProcessOr(status);
    case '!':
      return processor.ProcessNot(status);
    case '^':
      return processor.ProcessXOR(status);
    case '"':
      return positions ? processor.ProcessPhrase(parameter, status)
                       : processor.ProcessAnd(parameter, status);
    case TokenWithin:
      return positions ? processor.ProcessProximity(parameter, status)
                       : processor.ProcessAnd(0, status);
    case kCopyCode:
      return field ? processor.ProcessFieldAnd(field, 1, false, status)
                   : processor.ProcessCopy(status);
    case kMemberCode:
      return processor.ProcessFieldMember(status);
    default:
      return Failure(status, kBadQuery);
  }
}

}  // namespace

void PartitionReaderT::AddToken(QueryVectorBaseT* vector, const unsigned char* text,
                                unsigned long operatorCode, long* status) {
  *status = kOk;
  if (vector) vector->Rewind(status);
  if (*status < 0) return;
  auto& tokens = Query().addedTokens;
  tokens.push_back({text, vector});
  // Set after the token is stored, so kFull says that this one was taken and no more are wanted.
  if (TakesNoMore(operatorCode, tokens.size())) *status = kFull;
}

// Runs the operator over the gathered tokens. They stay gathered afterwards, so before gathering
// for another operator the host has to call DeleteAllAddedTokens, which deletes their vectors, or
// ResetTokenList, which does not.
QueryVectorBaseT* PartitionReaderT::FireOperator(unsigned long operatorCode,
                                                 const unsigned long& parameter,
                                                 const unsigned char* fieldName, long* status) {
  QueryStateT& query = Query();
  const auto& tokens = query.addedTokens;
  if (tokens.size() > kMaxOperands) return Failure(status, kBadQuery);
  if (operatorCode == '-') {
    if (tokens.size() < 2) return Failure(status, kBadQuery);
    // A range takes the texts of the first two tokens as its ends; their vectors are not used.
    return ProcessRange(tokens[0].text, tokens[1].text, query.rangeKeyLimit, status);
  }

  *status = kOk;
  QueryVectorBaseT* const field = fieldName ? ProcessFieldName(fieldName, status) : nullptr;
  query.queryProcessor.InitHeap();
  for (const auto& [text, vector] : tokens) {
    // After a failure the remaining tokens are skipped, but the clearing below still runs.
    if (*status >= 0) ProcessToken(vector, text, status);
  }
  QueryVectorBaseT* const result = *status < 0
                                       ? nullptr
                                       : RunOperator(query.queryProcessor, operatorCode, parameter,
                                                     field, header.indexType == WordMode, status);
  // The inputs are dropped before the vectors made for this run are deleted, so that the processor
  // is not left pointing to them.
  query.queryProcessor.InitHeap();
  DeleteAllAllocatedVectors();
  return result;
}

void PartitionReaderT::DeleteAllAddedTokens() {
  for (const auto& token : Query().addedTokens) DeleteIndexInfo(token.vector);
  Query().addedTokens.clear();
}

void PartitionReaderT::ResetTokenList() {
  QueryStateT& query = Query();
  query.addedTokens.clear();
  // Released first, since clearing the list would delete them; whoever else holds these vectors
  // owns them now.
  for (OwnedVectorT& vector : query.allocatedVectors) vector.release();
  query.allocatedVectors.clear();
}

void PartitionReaderT::DeleteIndexInfo(QueryVectorBaseT* vector) { OwnedVectorT(vector).reset(); }

void PartitionReaderT::ProcessToken(QueryVectorBaseT* vector, const unsigned char* hexKey,
                                    long* status) {
  // A vector made here belongs to allocatedVectors and lasts until that list is cleared.
  if (!vector) vector = ProcessFieldName(hexKey, status);
  if (vector) Query().queryProcessor.ProcessVector(vector, status);
}

void PartitionReaderT::ProcessBinaryToken(QueryVectorBaseT* vector, const unsigned char* hexKey,
                                          long* status) {
  if (vector) return ProcessToken(vector, hexKey, status);
  OwnedVectorT made = HexKeyVector(*this, hexKey, status);
  // This vector is in no list. It is let go once the processor has taken it, and deleted on return
  // if not.
  if (made && Query().queryProcessor.ProcessVector(made.get(), status)) made.release();
}

QueryVectorBaseT* PartitionReaderT::ProcessFieldName(const unsigned char* hexKey, long* status) {
  // The list may move its owners as it grows, but the vectors they own stay put, so the pointer
  // holds.
  return Query().allocatedVectors.emplace_back(HexKeyVector(*this, hexKey, status)).get();
}

void PartitionReaderT::DeleteAllAllocatedVectors() { Query().allocatedVectors.clear(); }
