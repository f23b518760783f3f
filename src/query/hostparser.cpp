// Steps of parsing that only hosts call.
#include <algorithm>
#include <functional>

#include "query/state.h"

void PartitionReaderT::HandleUnaryOperator(long* status) {
  QueryStateT& query = Query();
  if (!query.currentNode || !query.previousNode) return Fail(status, kBadQuery);
  TreeTokenT* const previous = query.previousNode;
  query.currentNode->parent = previous->tokenType == TokenOperand ? previous->parent : previous;
  query.Await(query.currentNode);
}

void PartitionReaderT::HandleField(unsigned long& tokenStart, long* status) {
  QueryStateT& query = Query();
  if (GetNextToken(tokenStart, status) != TokenOperand || !query.previousNode) {
    return Fail(status, kBadParameter);
  }
  // A node outside the tree keeps the vector for as long as the query lives.
  OwnedVectorT& field = query.NewNode(TokenOperand, tokenStart)->vector;
  field.reset(TokentoVector(query.queryText + tokenStart, status));
  for (TreeTokenT* child : query.previousNode->children) {
    child->fieldVector = field.get();
    for (TreeTokenT* grandchild : child->children) grandchild->fieldVector = field.get();
  }
  query.currentNode = nullptr;
}

// Brings the children of one field together. Those without a field keep their places.
void PartitionReaderT::SortTList(TreeTokenT* node) {
  std::vector<TreeTokenT*> sorted;
  std::ranges::copy_if(node->children, std::back_inserter(sorted), &TreeTokenT::fieldVector);
  std::ranges::sort(sorted, {}, &TreeTokenT::fieldVector);
  auto next = sorted.begin();
  for (TreeTokenT*& child : node->children) {
    if (child->fieldVector) child = *next++;
  }
}
