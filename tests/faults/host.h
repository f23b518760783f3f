#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "faults/system.h"
#include "support/testindex.h"

// A careful host of the index in one directory, for which anything may fail. It calls the library
// through a SystemT, stops at the first negative status, and frees what it holds.
class HostT {
 public:
  struct FreeVectorT {
    void operator()(QueryVectorBaseT* vector) const { host->Tidy(ftDeleteResultVector, vector); }
    HostT* host;
  };
  using VectorT = std::unique_ptr<QueryVectorBaseT, FreeVectorT>;

  HostT(const ScratchT& scratch, const IndexKindT& indexKind);
  HostT(const HostT&) = delete;
  // Deletes the manager without closing it, and expects all memory back.
  ~HostT();

  // Runs a C function that takes a status last, unless an earlier one has failed.
  template <class Function, class... Arguments>
  auto Call(Function function, Arguments&&... arguments) {
    using ResultT = decltype(function(arguments..., &status));
    if (Failed()) return ResultT();
    status = kOk;
    const SystemT::ScopeT inside(&system);
    return function(arguments..., &status);
  }
  // Runs one in any case, and returns its status without keeping it.
  template <class Function, class... Arguments>
  long Tidy(Function function, Arguments&&... arguments) {
    const SystemT::ScopeT inside(&system);
    return StatusOf(function, arguments...);
  }
  template <class Function, class... Arguments>
  VectorT Vector(Function function, Arguments&&... arguments) {
    return VectorT(Call(function, arguments...), {this});
  }

  bool Failed() const { return status < 0; }
  // Takes the code for no failure, and says whether it was there.
  bool Forgive(long code);

  void Create();
  void Open(bool readOnly = false);
  void Close() { Call(ftCloseIndex, manager); }
  // Forgets a failure and gets back into a retrieval session, opening the index only if it must.
  void Resume();

  // The names are those of new partitions, if the index is distributed.
  void Add(const TestRecordsT& records, const char* name);
  void WritePartition(const TestRecordsT& records, const char* name);
  void Delete(const RecordListT& records);
  void Optimize(unsigned long newest, const char* name);

  // These add what they read to `answer`.
  void Walk(QueryVectorBaseT* vector, decltype(ftVectorNextHit) step = ftVectorNextHit);
  void Query(const std::string& ranked, const std::string& boolean);
  void ListWords(decltype(ftNextKey) step, DictionaryCursorT cursor, bool withHits);
  void FetchRecords();
  void FindID(const std::string& id);

  // All that can be read from the index, as a text to compare.
  std::string Survey();

  const IndexKindT kind;
  const std::string directory;
  const std::string path;
  SystemT system;
  long status = kOk;
  IndexManagerT* const manager;
  std::string answer;

 private:
  template <class End>
  void RunSession(IndexerT* session, const TestRecordsT& records, const char* name, End end);
  void Feed(IndexerT* session, const TestRecordT& record);
  template <class... Numbers>
  void Note(Numbers... numbers);
};
