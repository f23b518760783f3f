// Evaluating a parsed query from its leaves up.
#include <algorithm>
#include <utility>

#include "query/state.h"

namespace {

// Evaluation recurses, and query text comes from outside.
constexpr unsigned kMaxTreeDepth = 500;

bool IsPhrase(const TreeTokenT& node) { return node.tokenType == '(' && node.phraseFlag; }

// Brackets around words of a phrase change nothing: the words take the brackets' place.
void FlattenPhrase(TreeTokenT& phrase) {
  std::vector<TreeTokenT*> waiting(phrase.children.rbegin(), phrase.children.rend());
  phrase.children.clear();
  while (!waiting.empty()) {
    TreeTokenT* const node = waiting.back();
    waiting.pop_back();
    if (IsPhrase(*node)) {
      // The inner words go on top in reverse and so come out next, where the brackets stood. For a
      // (b c) d the stack holds d, (b c), a; once the brackets are taken it holds d, c, b, and the
      // phrase becomes a b c d.
      waiting.insert(waiting.end(), node->children.rbegin(), node->children.rend());
    } else {
      phrase.children.push_back(node);
    }
  }
}

// Whether nothing but bare numbers, which mean nothing there, follows a node's operands.
bool TakesAllOperands(const TreeTokenT& node, size_t operands) {
  // With fewer children than operands the range is empty and the answer is true, so a caller that
  // needs an operand has to test for it, as DoParen does.
  return std::all_of(node.children.begin() + std::min(operands, node.children.size()),
                     node.children.end(),
                     [](const TreeTokenT* child) { return child->tokenType == TokenNumber; });
}

// One count serves a whole conjunction: terms with 0, 2 and 1 give 2, and a node without children
// gives 0.
uint32_t LargestFuzzyCount(const TreeTokenT& node) {
  uint32_t largest = 0;
  for (const TreeTokenT* child : node.children) largest = std::max(largest, child->fuzzyCount);
  return largest;
}

// The conjunction that a node is, with or without brackets around it; else null.
TreeTokenT* ConjunctionOf(TreeTokenT* node) {
  // Looks through one pair of brackets only: for ((a & b)) the node inside is another bracket, and
  // the result is null.
  if (node->tokenType == '(' && node->children.size() == 1) node = node->children.front();
  return node->tokenType == '&' ? node : nullptr;
}

// The node owns the result from here on, and what it held before is deleted. The pointer returned
// is only borrowed.
QueryVectorBaseT* Keep(TreeTokenT* node, QueryVectorBaseT* result) {
  node->vector.reset(result);
  return result;
}

// Enters the node's children, runs an operator of the processor, and leaves the node the result.
template <class Operator, class... Arguments>
QueryVectorBaseT* Combine(PartitionReaderT& reader, TreeTokenT* node, long* status, Operator op,
                          Arguments... arguments) {
  reader.AddList(node, status);
  if (*status < 0) return nullptr;
  return Keep(node, (reader.Query().queryProcessor.*op)(arguments..., status));
}

}  // namespace

QueryVectorBaseT* PartitionReaderT::ProcessLogicalQuery(long* status) {
  TreeTokenT* const root = Query().rootNode;
  if (!root) return Failure(status, kBadQuery);
  *status = kOk;
  // Released before the query is cleared, so that the caller owns the result.
  QueryVectorBaseT* const result = ProcessOperator(root, status) ? root->vector.release() : nullptr;
  ClearQuery();
  return result;
}

QueryVectorBaseT* PartitionReaderT::ProcessOperator(TreeTokenT* node, long* status) {
  if (node->tokenType == TokenOperand) return Keep(node, LeafVector(*node, status));
  QueryStateT& query = Query();
  // Leaves have returned already, so depth counts only operators within operators, and the 501st
  // level fails. The count goes back down on failure too, because the status is tested after it.
  if (query.depth == kMaxTreeDepth) return Failure(status, kBadQuery);
  ++query.depth;
  QueryVectorBaseT* const result = DoOperator(node, status);
  --query.depth;
  if (*status < 0) return nullptr;
  // By now the operator has read its inputs, so the vectors below can go; only the node's own
  // result lives on.
  PareNode(node);
  return result;
}

QueryVectorBaseT* PartitionReaderT::DoOperator(TreeTokenT* node, long* status) {
  // Handled before ProcessList, because DoMember must see a conjunction before it is evaluated.
  if (node->tokenType == TokenMember) return DoMember(node, status);
  // A bare number, or a '-' that joins no two terms, has no hits.
  if (node->tokenType == TokenNumber || node->tokenType == '-') return nullptr;
  // Has to come before ProcessList, which would otherwise evaluate an inner phrase into a vector
  // of its own. The operand limit then counts the words that inner brackets enclosed.
  if (IsPhrase(*node)) FlattenPhrase(*node);
  ProcessList(node, status);
  if (*status < 0) return nullptr;
  switch (node->tokenType) {
    case '&':
      return DoAND(node, status);
    case '|':
      return DoOR(node, status);
    case '!':
      return DoNOT(node, status);
    case '^':
      return DoXOR(node, status);
    case TokenWithin:
      return DoProximity(node, status);
    case '{':
      return DoProxList(node, status);
    default:
      return DoParen(node, status);
  }
}

void PartitionReaderT::ProcessList(TreeTokenT* node, long* status) {
  if (node->children.size() > kMaxOperands) return Fail(status, kBadQuery);
  // A choice of fields is still a field.
  const bool fields = node->namesField && !node->phraseFlag && IsIn(node->tokenType, "(|");
  // The flag goes down before the child is evaluated, since the child hands it on in turn. In (a |
  // b) it passes from the brackets to '|' and on to both leaves, while an '&' clears it for its
  // children.
  for (TreeTokenT* child : node->children) {
    child->namesField = fields;
    ProcessOperator(child, status);
    if (*status < 0) return;
  }
}

void PartitionReaderT::AddList(TreeTokenT* node, long* status) {
  *status = kOk;
  QueryProcessorT& processor = Query().queryProcessor;
  processor.InitHeap();
  for (TreeTokenT* child : node->children) {
    if (child->vector) child->vector->Rewind(status);
    if (*status < 0) return;
    processor.HeapInsertInitialKey(child->vector.get());
  }
}

QueryVectorBaseT* PartitionReaderT::DoAND(TreeTokenT* node, long* status) {
  return Combine(*this, node, status, &QueryProcessorT::ProcessAnd, LargestFuzzyCount(*node));
}

QueryVectorBaseT* PartitionReaderT::DoOR(TreeTokenT* node, long* status) {
  return Combine(*this, node, status, &QueryProcessorT::ProcessOr);
}

QueryVectorBaseT* PartitionReaderT::DoNOT(TreeTokenT* node, long* status) {
  return Combine(*this, node, status, &QueryProcessorT::ProcessNot);
}

QueryVectorBaseT* PartitionReaderT::DoXOR(TreeTokenT* node, long* status) {
  return Combine(*this, node, status, &QueryProcessorT::ProcessXOR);
}

// Without positions, all that can be asked of words is that they share a record.

QueryVectorBaseT* PartitionReaderT::DoProximity(TreeTokenT* node, long* status) {
  if (header.indexType != WordMode) return DoAND(node, status);
  if (!TakesAllOperands(*node, 2)) return Failure(status, kBadQuery);
  return Combine(*this, node, status, &QueryProcessorT::ProcessProximity, node->withinDistance);
}

QueryVectorBaseT* PartitionReaderT::DoProxList(TreeTokenT* node, long* status) {
  if (header.indexType != WordMode) return DoAND(node, status);
  return Combine(*this, node, status, &QueryProcessorT::ProxList, node->windowSize);
}

QueryVectorBaseT* PartitionReaderT::DoParen(TreeTokenT* node, long* status) {
  if (node->phraseFlag) {
    if (header.indexType != WordMode) return DoAND(node, status);
    return Combine(*this, node, status, &QueryProcessorT::ProcessPhrase2, nullptr, nullptr);
  }
  // Emptiness is tested first, since TakesAllOperands is true for no children and front() needs
  // one. The child's vector then moves up without a copy.
  if (node->children.empty() || !TakesAllOperands(*node, 1)) return Failure(status, kBadQuery);
  return Keep(node, node->children.front()->vector.release());
}

// Evaluates the subject, but of a conjunction only the terms, and returns that conjunction.
// DoMember can then ask that the terms meet inside one occurrence of the field; a finished
// conjunction would tell only that they share a record.
TreeTokenT* PartitionReaderT::ProcessMemberList(TreeTokenT* node, long* status) {
  TreeTokenT* const subject = node->children.front();
  TreeTokenT* const conjunction = ConjunctionOf(subject);
  if (conjunction) {
    ProcessList(conjunction, status);
  } else {
    ProcessOperator(subject, status);
  }
  return conjunction;
}

QueryVectorBaseT* PartitionReaderT::DoMember(TreeTokenT* node, long* status) {
  if (node->children.size() > kMaxOperands) return Failure(status, kBadQuery);
  TreeTokenT* conjunction = ProcessMemberList(node, status);
  Keep(node, node->children.front()->vector.release());
  QueryProcessorT& processor = Query().queryProcessor;

  // Each field restricts what the one before it has left.
  for (TreeTokenT* name : std::span(node->children).subspan(1)) {
    name->namesField = true;
    // A conjunction names no field, so nothing lies inside it.
    if (*status >= 0 && !ConjunctionOf(name)) ProcessOperator(name, status);
    if (*status < 0) break;
    const OwnedVectorT field(Rewound(name->vector.release(), status));
    if (*status < 0) break;
    // Only the first field meets the separate terms. The exchange leaves null, so later fields
    // narrow the one vector that came of it.
    if (TreeTokenT* const terms = std::exchange(conjunction, nullptr)) {
      Combine(*this, terms, status, &QueryProcessorT::ProcessFieldAnd, field.get(),
              LargestFuzzyCount(*terms), false);
      Keep(node, terms->vector.release());
    } else if (Keep(node, Rewound(node->vector.release(), status))) {
      // ProcessFieldMember takes the subject as input 0 and the field as input 1, so the order of
      // entry matters.
      processor.InitHeap();
      processor.HeapInsertInitialKey(node->vector.get());
      processor.HeapInsertInitialKey(field.get());
      // The old vector is an input here, and Keep deletes it only after the operator is done.
      Keep(node, processor.ProcessFieldMember(status));
    }
  }
  return *status < 0 ? nullptr : node->vector.get();
}

void PartitionReaderT::PareNode(TreeTokenT* node) {
  // Without recursion, since a branch that was never evaluated has no bound on its depth.
  TokenList& below = node->children;
  // Each child taken off leaves its own children in the list, so the list holds whatever is still
  // to be cleared. The node's own vector stays; ClearNode drops that as well.
  while (!below.empty()) {
    TreeTokenT* const child = below.back();
    below.pop_back();
    below.insert(below.end(), child->children.begin(), child->children.end());
    child->children.clear();
    child->vector.reset();
  }
}

void PartitionReaderT::ClearNode(TreeTokenT* node) {
  PareNode(node);
  node->vector.reset();
}
