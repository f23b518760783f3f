#pragma once

#include <deque>
#include <vector>

#include "query/processor.h"
#include "query/tokens.h"
#include "read/reader.h"

struct TokenList : std::vector<TreeTokenT*> {};   // the children of a node
struct ListStackT : std::vector<TreeTokenT*> {};  // the lists that are open, innermost last

// One node of a parsed query.
struct TreeTokenT {
  TokenList children;
  OwnedVectorT vector;  // from the node's evaluation until its parent's
  unsigned long textOffset = 0;
  unsigned long rangeEndOffset = 0;  // of the second term of a word range; else 0
  unsigned long tokenType = 0;       // a list is '(' or '{', whatever opened it
  TreeTokenT* parent = nullptr;
  bool phraseFlag = false;  // a phrase, or made inside one
  bool namesField = false;  // stands where a field is expected
  uint32_t fuzzyCount = 0;
  uint32_t windowSize = 0;
  uint32_t withinDistance = 0;
  QueryVectorBaseT* fieldVector = nullptr;  // borrowed; only HandleField sets it
};

// What a partition reader works with while it answers one query.
struct QueryStateT {
  // Given with the query, and forgotten after it.
  const ZarnRecordDeleterT* recordDeleter = nullptr;
  FieldMarksT* fieldMarks = nullptr;
  QueryProcessorT queryProcessor{0, nullptr, 0};

  // The lexer.
  const unsigned char* queryText = nullptr;
  unsigned long queryPosition = 0;
  uint32_t tokenValue = 0;  // of the last parameter or distance
  ParameterKindT parameterKind = kFuzzyParameter;

  // The parser. Nodes are owned here and not by their parents, so freeing them never recurses.
  std::deque<TreeTokenT> nodes;
  TreeTokenT* rootNode = nullptr;
  TreeTokenT* currentNode = nullptr;   // made for the token in hand
  TreeTokenT* previousNode = nullptr;  // placed last
  TreeTokenT* holder = nullptr;        // the list or operator that the next item joins
  ListStackT listStack;
  bool openSlot = false;  // the holder waits for an operand
  bool operandMissing = false;
  bool inPhrase = false;
  long listDepth = 0;

  // The evaluator.
  unsigned depth = 0;
  uint32_t rangeKeyLimit = 100;

  // For hosts that gather the operands of one operator themselves.
  struct AddedTokenT {
    const unsigned char* text;
    QueryVectorBaseT* vector;
  };
  std::vector<AddedTokenT> addedTokens;
  std::vector<OwnedVectorT> allocatedVectors;

  TreeTokenT* NewNode(unsigned long tokenType, unsigned long textOffset) {
    TreeTokenT& node = nodes.emplace_back();
    node.tokenType = tokenType;
    node.textOffset = textOffset;
    node.phraseFlag = inPhrase;
    return &node;
  }

  // Makes the node the holder's last child.
  void Attach(TreeTokenT* node) {
    holder->children.push_back(node);
    node->parent = holder;
    previousNode = node;
    openSlot = false;
  }

  // Makes the node the holder, waiting for an operand.
  void Await(TreeTokenT* node) {
    holder = previousNode = node;
    openSlot = true;
  }
};
