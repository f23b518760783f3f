#pragma once

#include <memory>
#include <optional>
#include <span>

#include "read/indexreader.h"
#include "read/listinfo.h"
#include "read/vector.h"
#include "storage/dictionary.h"
#include "storage/partitionheader.h"
#include "storage/readtree.h"

class IndexDecompressorT;
struct ListStackT;
struct QueryStateT;
struct TokenList;
struct TreeTokenT;

// One partition, open for reading. Record numbers are the partition's own, from 1. Keys are
// length-prefixed, and every key buffer holds 256 bytes.
class ZARN_API PartitionReaderT : public IndexReaderT, public DictionaryFunctionsT {
 public:
  explicit PartitionReaderT(unsigned long partitionNumber);
  ~PartitionReaderT() override;

  // The partition begins at the file's position. The file is borrowed, and must outlive the reader.
  // kReadFailed when the header cannot be read; kNotAnIndex when it describes no partition that
  // fits in the file.
  virtual void ReadHeader(FileClassT* file, long* status);
  // Also reads the top of the dictionary ahead of its first use.
  virtual void OpenPartition(FileClassT* file, long* status);

  // The dictionary. Except for the DF_ operations, none of these clears the status.

  // Stands on the key, which is given with its type byte; failing that on the next greater key of
  // any type, or on the last. The counts are written only when the key is found.
  void FindKey(const unsigned char* key, BooleanT& found, unsigned long& records,
               unsigned long& hits, long* status);
  // Stands on the n-th key of any type, counted from 1. Gives kFound, or 0.
  long FindNthKey(unsigned char* key, unsigned long& length, unsigned long n);
  // Steps to the next key of any type and decodes its entry. False after the last, or on failure.
  bool NextKeyOfAnyType(long* status);
  // These give the key without its type byte. A step that meets no word is kEndOfWordList, though
  // the reader then stands on the key that it met.
  void CurrentKey(unsigned char* key, unsigned long& records, unsigned long& hits,
                  long* status) override;
  void PreviousKey(unsigned char* key, unsigned long& records, unsigned long& hits,
                   long* status) override;
  void NextKey(unsigned char* key, unsigned long& records, unsigned long& hits,
               long* status) override;
  void DF_FindKey(void* cursor, unsigned char* key, unsigned long& length, long* status) override;
  void DF_CurrentKey(void* cursor, unsigned char* key, unsigned long& length,
                     long* status) override;
  void DF_NextKey(void* cursor, unsigned char* key, unsigned long& length, long* status) override;
  void DF_PreviousKey(void* cursor, unsigned char* key, unsigned long& length,
                      long* status) override;
  // Whether the dictionary holds any key. FindKey in one that does not is kEmptyDictionary.
  bool HasKeys() const;

  // Decodes the entry of the key that the reader stands on into wordInfo. Gives 1, or 0.
  long DecodeWordInformation();
  BooleanT IsOnDisk() const;
  // A new vector over the list that wordInfo describes, standing on its first hit.
  QueryVectorBaseT* GetCurrentQueryVector(long* status);
  // A new decoder on the document weights, of a partition that has them.
  IndexDecompressorT* GetTermCounts(long* status);

  // Stored items. None clears the status or writes more than `size` bytes, and a record that the
  // partition lacks has length 0.

  void ReadRecordInfo(unsigned char* buffer, unsigned long size, unsigned long* length,
                      unsigned long record, ZarnDataCursorT* cursor, long* status) override;
  // A cursor that names no place in the partition's record data is kReadFailed.
  void ReadMoreRecordInfo(unsigned char* buffer, unsigned long size, unsigned long* length,
                          ZarnDataCursorT* cursor, long* status) override;
  void ReadRecordID(unsigned char* buffer, unsigned long size, unsigned long* length,
                    unsigned long record, long* status) override;

  // By current key, then by partition number.
  int operator<(const PartitionReaderT& other) const;
  int operator>(const PartitionReaderT& other) const;

  // For hosts; the library does not call these.

  void Optimize(long* status);
  int PStrCmpH(const void* a, const void* b) const;
  // Compares two words that end at a blank or a NUL.
  int TStrCmp(const unsigned char* a, const unsigned char* b) const;

  // Queries, defined in query/. Every vector returned belongs to the caller unless a comment says
  // otherwise, and null beside a status that is not negative means no hits.

  QueryVectorBaseT* ProcessQuery(const unsigned char* firstQuery, const unsigned char* booleanQuery,
                                 const QueryOptionsT* options, const ZarnRecordDeleterT* deleter,
                                 long* status) override;
  QueryVectorBaseT* FindRecordID(const unsigned char* hexKey, const ZarnRecordDeleterT* deleter,
                                 long* status) override;

  // Terms. A term is given by its first character, and its vector stands on its first hit.
  QueryVectorBaseT* TokentoVector(const unsigned char* term, long* status);
  BooleanT hasWildCard(const unsigned char* term) const;
  QueryVectorBaseT* ProcessWildCard(const unsigned char* term, long* status);
  QueryVectorBaseT* ProcessRange(const unsigned char* low, const unsigned char* high,
                                 unsigned long maximumKeys, long* status);
  QueryVectorBaseT* NumberRangeSearch(const unsigned char* field, unsigned char fieldLength,
                                      unsigned long low, unsigned long high, long* status);
  // The digits spell a number key without its type byte, and then a NUL.
  QueryVectorBaseT* TokentoNumberVector(const unsigned char* hexKey, long* status);
  // The vector of a key as it is stored; an empty one when the partition lacks the key.
  QueryVectorBaseT* KeyVector(const unsigned char* key, long* status);
  // Looks a key up, in a dictionary that may be empty.
  bool HoldsKey(const unsigned char* key, long* status);

  // Lexing. CheckSingleQuery answers a query that is one term, and gives null for any other.
  unsigned long GetNextToken(unsigned long& tokenStart, long* status);
  QueryVectorBaseT* CheckSingleQuery(const unsigned char* query, long* status);

  // Parsing. The handlers are steps of PreprocessExpression, each placing the current token's node.
  void PreprocessExpression(const unsigned char* query, long* status);
  void HandleBinaryOperator(long* status);
  void HandleOperand(unsigned long& tokenStart, unsigned long previousToken, long* status);
  void HandleProxRange(unsigned long& tokenStart, unsigned long previousToken, long* status);
  void HandleParameter(long* status);
  void HandleWithin(long* status);
  void FakeAND(long* status);
  void HandleListStart(long* status);
  void HandleListEnd(long* status);
  void HandlePhrase(long* status);
  long ComparePrecedence(unsigned long a, unsigned long b) const;
  BooleanT IsIn(unsigned char c, const char* set) const;
  TreeTokenT** FindNode(const TreeTokenT* node, TokenList* list) const;
  void ClearListStack(ListStackT* stack) const;

  // Evaluation. Except for ProcessLogicalQuery's, the vector returned stays the node's.
  QueryVectorBaseT* ProcessLogicalQuery(long* status);
  QueryVectorBaseT* ProcessOperator(TreeTokenT* node, long* status);
  void ProcessList(TreeTokenT* node, long* status);
  // Gives the node whose children must share a field, or null when the subject is no conjunction.
  TreeTokenT* ProcessMemberList(TreeTokenT* node, long* status);
  void AddList(TreeTokenT* node, long* status);
  QueryVectorBaseT* DoParen(TreeTokenT* node, long* status);
  QueryVectorBaseT* DoNOT(TreeTokenT* node, long* status);
  QueryVectorBaseT* DoAND(TreeTokenT* node, long* status);
  QueryVectorBaseT* DoOR(TreeTokenT* node, long* status);
  QueryVectorBaseT* DoXOR(TreeTokenT* node, long* status);
  QueryVectorBaseT* DoMember(TreeTokenT* node, long* status);
  QueryVectorBaseT* DoProximity(TreeTokenT* node, long* status);
  QueryVectorBaseT* DoProxList(TreeTokenT* node, long* status);
  // PareNode drops everything below a node; ClearNode the node's own vector too.
  void PareNode(TreeTokenT* node);
  void ClearNode(TreeTokenT* node);
  void ClearQuery();

  // Query steps for hosts; the library does not call these.
  void HandleUnaryOperator(long* status);
  void HandleField(unsigned long& tokenStart, long* status);
  void SortTList(TreeTokenT* node);
  // An operand is a vector, or else a key in hex with its type byte; both stay the host's. AddToken
  // says kFull when the operator takes no more, and FireOperator combines all that were added.
  void AddToken(QueryVectorBaseT* vector, const unsigned char* text, unsigned long operatorCode,
                long* status);
  QueryVectorBaseT* FireOperator(unsigned long operatorCode, const unsigned long& parameter,
                                 const unsigned char* fieldName, long* status);
  void DeleteAllAddedTokens();
  // Forgets the added and the allocated vectors without deleting them.
  void ResetTokenList();
  void DeleteIndexInfo(QueryVectorBaseT* vector);
  // Both enter an operand into the query processor. A key's vector is the reader's until
  // DeleteAllAllocatedVectors, as a field's is; ProcessBinaryToken leaves it to
  // HeapDeleteAllVectors.
  void ProcessToken(QueryVectorBaseT* vector, const unsigned char* hexKey, long* status);
  void ProcessBinaryToken(QueryVectorBaseT* vector, const unsigned char* hexKey, long* status);
  QueryVectorBaseT* ProcessFieldName(const unsigned char* hexKey, long* status);
  void DeleteAllAllocatedVectors();

  // The working state of all these, made when first needed.
  QueryStateT& Query();

  PartitionHeader header;
  FileClassT* partitionFile = nullptr;
  uint32_t partitionBase = 0;  // where the partition begins in its file
  uint32_t partitionNumber;
  uint32_t recordBase = 0;  // records in the partitions before this one; its owner sets it
  // The key that the reader stands on, type byte included; null until it stands on one.
  const unsigned char* currentKey = nullptr;
  WordIndexInfoT wordInfo;

 private:
  // Where one kind of stored item lies, and the views that it is read through.
  struct ItemSectionsT {
    ItemLayoutT layout{};
    uint32_t pointerStart = 0;
    uint32_t itemStart = 0;
    uint32_t end = 0;
    uint32_t fixedSize = 0;
    std::optional<FileClassT> pointerView;
    std::optional<FileClassT> itemView;
  };
  struct ExtentT {
    uint32_t position;  // from the start of the partition
    uint32_t length;
  };

  void HandleToken(unsigned long token, unsigned long tokenStart, long* status);
  void BeginItem(long* status);
  QueryVectorBaseT* LeafVector(const TreeTokenT& leaf, long* status);
  QueryVectorBaseT* NumberTermVector(const unsigned char* term, long* status);
  QueryVectorBaseT* DoOperator(TreeTokenT* node, long* status);

  bool LoadDictionary();
  bool Step(bool forward, long* status);
  void StepToWord(bool forward, unsigned char* key, unsigned long& records, unsigned long& hits,
                  long* status);
  void StepWalk(bool forward, unsigned char* key, unsigned long& length, long* status);
  void DescribeItemSections();
  std::optional<ExtentT> LocateItem(ItemSectionsT& sections, unsigned long record, long* status);
  bool ReadItem(ItemSectionsT& sections, ExtentT extent, unsigned char* buffer, long* status);

  ReadBTreeT dictionary_;
  ReadBTreeCursorT dictionaryCursor_;
  bool dictionaryLoaded_ = false;
  ItemSectionsT recordData_;
  ItemSectionsT recordIDs_;
  // Shared only so that it can be destroyed here without its definition.
  std::shared_ptr<QueryStateT> query_;
};

// The partitions of an index, oldest first.
using ReadersT = std::span<const std::unique_ptr<PartitionReaderT>>;
