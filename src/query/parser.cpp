// From tokens to a tree. Each token's node is placed at once: an operator by comparing it with the
// one operator or list that holds the item before it, and no further up.
#include <algorithm>
#include <string_view>
#include <utility>

#include "query/state.h"

namespace {

// The tightest first. Lists come last, so an operator always takes the item before it.
constexpr std::string_view kPrecedence = "#!w&m^|<>\"}.{)(";

long PrecedenceOf(unsigned long token) {
  const size_t place = token <= UINT8_MAX ? kPrecedence.find(static_cast<char>(token)) : 0;
  return place == kPrecedence.npos ? 0 : static_cast<long>(place);
}

}  // namespace

long PartitionReaderT::ComparePrecedence(unsigned long a, unsigned long b) const {
  // Each distance operator has a distance of its own, so a run of them nests.
  if (a == TokenWithin && b == TokenWithin) return 1;
  return PrecedenceOf(b) - PrecedenceOf(a);
}

BooleanT PartitionReaderT::IsIn(unsigned char c, const char* set) const { return IsOneOf(c, set); }

TreeTokenT** PartitionReaderT::FindNode(const TreeTokenT* node, TokenList* list) const {
  // The parser always looks for the last.
  const auto found = std::find(list->rbegin(), list->rend(), node);
  return found == list->rend() ? nullptr : &*found;
}

void PartitionReaderT::ClearListStack(ListStackT* stack) const { stack->clear(); }

void PartitionReaderT::PreprocessExpression(const unsigned char* text, long* status) {
  *status = kOk;
  ClearQuery();
  QueryStateT& query = Query();
  query.queryText = text;
  query.queryPosition = 0;
  query.inPhrase = query.operandMissing = false;
  query.listDepth = 0;
  query.rootNode = query.NewNode('(', 0);
  query.rootNode->parent = query.rootNode;
  query.listStack.push_back(query.rootNode);
  query.Await(query.rootNode);

  unsigned long tokenStart = 0;
  while (const unsigned long token = GetNextToken(tokenStart, status)) {
    HandleToken(token, tokenStart, status);
    if (*status < 0) break;
  }
  if (*status >= 0) {
    // An unclosed bracket or quote explains a missing operand, so it is what gets reported.
    if (query.operandMissing || query.openSlot) *status = kBadQuery;
    if (query.inPhrase) *status = kMismatchedQuotes;
    if (query.listDepth > 0) *status = kExtraLeftParen;
  }
  if (*status < 0) ClearQuery();
}

void PartitionReaderT::HandleToken(unsigned long token, unsigned long tokenStart, long* status) {
  QueryStateT& query = Query();
  if (token == TokenParameter) return HandleParameter(status);
  if (IsIn(token, ")>}")) {
    return --query.listDepth < 0 ? Fail(status, kMismatchedParens) : HandleListEnd(status);
  }
  const unsigned long previousToken = query.previousNode->tokenType;
  query.currentNode = query.NewNode(token, tokenStart);
  if (IsIn(token, "(<{")) {
    ++query.listDepth;
    return HandleListStart(status);
  }
  switch (token) {
    case '"':
      return HandlePhrase(status);
    case TokenOperand:
      return HandleOperand(tokenStart, previousToken, status);
    case TokenNumber:
      return HandleProxRange(tokenStart, previousToken, status);
    case TokenWithin:
      return HandleWithin(status);
    default:
      return HandleBinaryOperator(status);
  }
}

void PartitionReaderT::HandleBinaryOperator(long* status) {
  QueryStateT& query = Query();
  if (query.openSlot) {
    query.operandMissing = true;
    return;
  }
  TreeTokenT* const node = query.currentNode;
  TreeTokenT* const holder = query.holder;
  const long order = ComparePrecedence(holder->tokenType, node->tokenType);
  if (order == 0) return query.Await(holder);

  // A tighter operator takes just the last item; a looser one all that the holder holds.
  TreeTokenT* const operand = order < 0 ? holder->children.back() : holder;
  TreeTokenT** const cell = FindNode(operand, &operand->parent->children);
  if (!cell) return Fail(status, kBadQuery);
  node->children.push_back(operand);
  node->parent = std::exchange(operand->parent, node);
  *cell = node;
  query.Await(node);
}

void PartitionReaderT::HandleWithin(long* status) {
  Query().currentNode->withinDistance = Query().tokenValue;
  HandleBinaryOperator(status);
}

void PartitionReaderT::FakeAND(long* status) {
  QueryStateT& query = Query();
  TreeTokenT* const item =
      std::exchange(query.currentNode, query.NewNode('&', query.queryPosition));
  HandleBinaryOperator(status);
  query.currentNode = item;
}

// Decides what joins a term or list to an item right before it.
void PartitionReaderT::BeginItem(long* status) {
  QueryStateT& query = Query();
  if (query.openSlot || query.previousNode->tokenType == TokenNumber) return;
  if (query.inPhrase) {
    query.holder = query.listStack.back();
  } else if (query.holder->tokenType != '{') {
    FakeAND(status);
  }
}

// A term is only looked up when its turn comes, so a large query holds few vectors at a time.
void PartitionReaderT::HandleOperand(unsigned long& tokenStart, unsigned long, long* status) {
  QueryStateT& query = Query();
  TreeTokenT* const leaf = query.currentNode;
  BeginItem(status);
  query.Attach(leaf);

  const unsigned long termEnd = query.queryPosition;
  if (GetNextToken(tokenStart, status) != '-') {
    query.queryPosition = termEnd;
  } else if (GetNextToken(tokenStart, status) == TokenOperand) {
    leaf->rangeEndOffset = tokenStart;
  } else if (*status >= 0) {
    *status = kBadParameter;
  }
  if (*status < 0) return;
  if (IsTermTooLong(query.queryText + leaf->textOffset) ||
      (leaf->rangeEndOffset && IsTermTooLong(query.queryText + leaf->rangeEndOffset))) {
    *status = kTermTooLong;
  }
}

void PartitionReaderT::HandleProxRange(unsigned long& tokenStart, unsigned long, long*) {
  QueryStateT& query = Query();
  const unsigned char* digits = query.queryText + tokenStart;
  query.currentNode->windowSize = Clamp32(ReadDecimal(digits));
  query.Attach(query.currentNode);
}

void PartitionReaderT::HandleParameter(long*) {
  QueryStateT& query = Query();
  TreeTokenT& item = *query.previousNode;
  (query.parameterKind == kWindowParameter ? item.windowSize : item.fuzzyCount) = query.tokenValue;
}

void PartitionReaderT::HandleListStart(long* status) {
  QueryStateT& query = Query();
  TreeTokenT* const list = query.currentNode;
  BeginItem(status);
  query.Attach(list);
  query.listStack.push_back(list);
  query.Await(list);
  if (list->tokenType == '{') {
    const unsigned char* text = SkipBlanks(query.queryText + query.queryPosition);
    list->windowSize = Clamp32(ReadDecimal(text));
    query.queryPosition = text - query.queryText;
  } else {
    list->tokenType = '(';
  }
}

// Any closing character closes the innermost list, whichever one opened it.
void PartitionReaderT::HandleListEnd(long* status) {
  QueryStateT& query = Query();
  if (query.listStack.empty()) return Fail(status, kTermNotHex);
  query.operandMissing |= std::exchange(query.openSlot, false);
  query.previousNode = query.listStack.back();
  query.holder = query.previousNode->parent;
  query.listStack.pop_back();
}

void PartitionReaderT::HandlePhrase(long* status) {
  QueryStateT& query = Query();
  if (query.inPhrase) {
    HandleListEnd(status);
  } else {
    query.currentNode->phraseFlag = true;
    HandleListStart(status);
  }
  query.inPhrase = !query.inPhrase;
}
