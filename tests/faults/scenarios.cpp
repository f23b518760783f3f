/*
 * Supplies the sweep with its scenarios, each put together from small steps that share one HostT.
 * A step of the first group fills a new index, an approach brings a host to the starting point,
 * and the operation then either changes the index or collects an answer in the host. The table at
 * the end pairs these steps with the kinds of index they run on. Steps rely on the record numbers
 * and partition names that earlier ones have used, so a change to one can alter what another
 * covers.
 */
#include "faults/scenarios.h"

#include <filesystem>

#include "read/uncompressed.h"

// The words run on from record to record and wrap at the vocabulary. With the defaults, record 2
// starts at 2 * 4 = 8 and gets w3 w4 w0 w1, so it lacks w2. Its data is 2 * 9 = 18 times 'c'.
// Record 7 has no data at all, since 7 % 7 is 0.
TestRecordsT MakeRecords(int first, int count, int words, int vocabulary) {
  TestRecordsT records;
  for (int record = first; record < first + count; ++record) {
    const std::string number = std::to_string(record);
    std::string text = "<head all head> #n=" + number;
    for (int i = 0; i < words; ++i)
      text += " w" + std::to_string((record * words + i) % vocabulary);
    records.emplace_back(text, "id" + number, std::string(record % 7 * 9, 'a' + record % 26));
  }
  return records;
}

namespace {

// ---- What there is to begin with ----

void Empty(HostT&) {}

void OnePartition(HostT& host) { host.Add(MakeRecords(1, 4), "a"); }

// Records 1-10, 11-14 and 15-18. Only the middle partition has enough deleted to be chosen alone.
void ThreePartitions(HostT& host) {
  host.Add(MakeRecords(1, 10), "a");
  host.Add(MakeRecords(11, 4), "b");
  host.Add(MakeRecords(15, 4), "c");
  // One record goes from each partition. OpenAndDelete counts on 12 being gone already.
  host.Delete({2, 12, 17});
}

void FileListedTwice(HostT& host) {
  ThreePartitions(host);
  // The partition "a" is in the index by now, so this names its file a second time.
  host.Call(ftAppendDistributedDataToIndex, host.manager, AsBytes("a"));
}

// Dictionaries of several pages, and data larger than a file's buffer.
void ManyWords(HostT& host) {
  // Records 1 to 3 take w110 to w439, which makes 330 different words.
  TestRecordsT records = MakeRecords(1, 3, 110, 1000);
  records[1].data.assign(9000, 'x');
  host.Add(records, "a");
  host.Add(MakeRecords(4, 2), "b");
  host.Delete({1});
}

// More hits of "w0" in one partition than a result holds in memory.
void ManyHits(HostT& host) {
  // With a vocabulary of 1 every word is "w0". Each record holds about a ninth of a block of hits,
  // so the ten that remain after the deletion still fill more than one block.
  host.Add(MakeRecords(1, 11, kResultBlockBytes / sizeof(TermInstanceT) / 9, 1), "a");
  host.Add(MakeRecords(12, 2), "b");
  host.Delete({3});
}

// ---- Approaches ----

void OpenAndDelete(HostT& host) {
  host.Open();
  host.Delete({1, 11, 13, 14});  // and with that the whole of the middle partition
  // Record 2 was deleted while the index was built, so the pending changes include one that brings
  // a record back.
  host.Call(ftUnDeleteRecordNum, host.manager, 2);
}

void OpenWithoutRetrieval(HostT& host) {
  host.Open();
  host.Call(ftEndRetrievalSession, host.manager);
}

void OpenBesideNewFile(HostT& host) {
  host.Open();
  // The file is written before the fault is armed, so that only the appending is swept.
  host.WritePartition(MakeRecords(30, 3), "new");
}

// ---- Changes ----

void AddSession(HostT& host) { host.Add(MakeRecords(30, 3), "new"); }

// A run holds some 5400 words.
void AddSessionOfRuns(HostT& host) { host.Add(MakeRecords(30, 3, 1900, 3), "new"); }

void AppendPartition(HostT& host) {
  host.Call(ftAppendDistributedDataToIndex, host.manager, AsBytes("new"));
}

void Close(HostT& host) { host.Close(); }

void DeleteAndClose(HostT& host) {
  host.Delete({3});
  host.Close();
}

void OptimizeAll(HostT& host) { host.Optimize(256, "new"); }
void OptimizeNewest(HostT& host) { host.Optimize(2, "new"); }

void OptimizeMiddle(HostT& host) {
  // The two halves of an optimisation are called one by one, which lets the second name the new
  // file.
  host.Call(ftPerformOptimization, host.manager, 1);
  host.Call(ftEndOptimization, host.manager, "new", 1);
}

void OptimizeIntoNameInUse(HostT& host) {
  // The first partition has the name "a", so this is refused. Only kFileExists leads to the second
  // call, which ends the same optimisation under a free name without performing it again.
  host.Optimize(2, "a");
  if (host.Forgive(kFileExists)) host.Call(ftEndOptimization, host.manager, "new", 1);
}

// ---- Answers ----

void OpenAndQuery(HostT& host) {
  // A manager is created and deleted here only so that faults can strike in those calls too.
  host.Tidy(ftDeleteIndexManager, host.Call(ftCreateIndexManager));
  host.Open();
  host.Query("", "all");
}

void WritePartition(HostT& host) {
  host.WritePartition(MakeRecords(30, 3), "new");
  // The answer is the file itself, so a run that reports success must have written the same bytes
  // as the run without a fault.
  host.answer = ReadWholeFile(host.directory + "new");
}

void BooleanQueries(HostT& host) {
  host.Query("", "(w1 & \"w2 w3\") | (w* ! w0) | (all M head) | #n.3-16# | (w1 w:2 w3)");
}

void SpillingQuery(HostT& host) { host.Query("", "w0 | all"); }
void RankedQuery(HostT& host) { host.Query("w1 +all -w4 w2", "w0 | w3"); }

void FetchRecords(HostT& host) {
  host.FetchRecords();
  // In ManyWords this is the record with 9000 bytes of data.
  host.FindID("id2");
}

void ListWords(HostT& host) {
  DictionaryCursorT cursor{};
  BooleanT found;
  unsigned long records, hits;
  // The key starts with its length, here 2. In ManyWords only records 4 and 5 have w2: their words
  // begin at 16 % 5 = 1 and 20 % 5 = 0, and run on for four.
  host.Call(ftFindKey, host.manager, &cursor, AsBytes("\2w2"), &found, &records, &hits);
  host.ListWords(ftPreviousKey, cursor, false);
  host.ListWords(ftNextKey, cursor, false);
  host.Walk(host.Vector(ftGetCurrentQueryVector, host.manager, &cursor).get());
}

// To a folder that the journal leaves out: the file is no part of the index, and is not synced.
void WriteStatistics(HostT& host) {
  const std::string path = host.directory + "tmp/statistics";
  host.Call(ftOutputStatsFile, host.manager, AsBytes(path.c_str()));
  host.answer = ReadWholeFile(path);
  std::filesystem::remove(path);
}

void CombineHostVectors(HostT& host) {
  // Each vector gets more hits than two blocks hold, so it cannot stay within one.
  constexpr unsigned long kHits = 2 * kHostBlockBytes / sizeof(TermInstanceT) + 1;
  const HostT::VectorT a = host.Vector(ftCreateResultVector), b = host.Vector(ftCreateResultVector);
  for (unsigned long i = 1; i <= kHits; ++i) {
    // Vector a has records 2, 4, 6 and so on, and b has 3, 6, 9. They share the multiples of 6,
    // and each also has records that the other lacks.
    host.Call(ftVectorAddHit, a.get(), 2 * i, 1, 1.0f);
    host.Call(ftVectorAddHit, b.get(), 3 * i, 2, 1.0f);
  }
  for (const auto combine : {ftVectorAnd, ftVectorOr, ftVectorNot}) {
    // Each combination must begin at the first hit of both vectors, wherever the one before has
    // left them.
    host.Call(ftVectorRewind, a.get());
    host.Call(ftVectorRewind, b.get());
    host.Walk(host.Vector(combine, a.get(), b.get()).get());
  }
  host.Walk(a.get(), ftVectorNextRecord);
  host.Walk(a.get(), ftVectorPreviousHit);
}

}  // namespace

std::vector<ScenarioT> Scenarios() {
  std::vector<ScenarioT> all;
  // Each scenario is copied, so one list can serve several layouts. The prefix keeps the names
  // apart, as in "SingleSession" and "DistributedSession", because they become test names, which
  // must be unique.
  const auto add = [&all](const std::string& prefix, const IndexKindT& kind,
                          const std::vector<ScenarioT>& scenarios) {
    for (ScenarioT scenario : scenarios) {
      scenario.name = prefix + scenario.name;
      scenario.kind = kind;
      all.push_back(scenario);
    }
  };
  // The order is build, operation, approach, killed. Without an approach the index is just opened.
  // "Open" passes Empty instead, so that opening is itself part of what is swept.
  const std::vector<ScenarioT> ofBothLayouts = {
      {"FirstSession", Empty, AddSession, OpenWithoutRetrieval},
      {"Session", ThreePartitions, AddSession, OpenAndDelete},
      {"CloseAfterDeleting", ThreePartitions, Close, OpenAndDelete},
      {"OptimizeAll", ThreePartitions, OptimizeAll},
      {"OptimizeMiddle", ThreePartitions, OptimizeMiddle},
      {"OptimizeMiddleAway", ThreePartitions, OptimizeMiddle, OpenAndDelete},
      {"Open", ThreePartitions, OpenAndQuery, Empty},
      {"OpenAfterKill", ThreePartitions, OpenAndQuery, Empty, OptimizeMiddle},
  };
  add("Single", KindWithItems(kParamSingleFile), ofBothLayouts);
  add("Distributed", KindWithItems(kParamDistributed), ofBothLayouts);
  // These deal with partition files by name, so they run with the distributed layout only.
  add("Distributed", KindWithItems(kParamDistributed),
      {{"WritePartition", Empty, WritePartition},
       {"Append", ThreePartitions, AppendPartition, OpenBesideNewFile},
       {"OptimizeIntoNameInUse", ThreePartitions, OptimizeIntoNameInUse},
       {"OptimizeFileListedTwice", FileListedTwice, OptimizeNewest}});
  add("IdfMode", {.mode = IdfMode, .fixedDataSize = 20, .fixedIDSize = 6},
      {{"Session", ThreePartitions, AddSession},
       {"OptimizeNewest", ThreePartitions, OptimizeNewest}});
  add("RecordMode", {.mode = RecordMode},
      {{"OptimizeNewest", ThreePartitions, OptimizeNewest, OpenWithoutRetrieval}});
  // SessionOfRuns feeds 3 * 1900 = 5700 words, which is more than one run holds.
  add("", KindWithItems(kParamSingleFile),
      {{"SessionOfRuns", Empty, AddSessionOfRuns},
       {"FirstDeletion", OnePartition, DeleteAndClose},
       {"BooleanQueries", ThreePartitions, BooleanQueries},
       {"SpillingQuery", ManyHits, SpillingQuery},
       {"RankedQuery", ThreePartitions, RankedQuery},
       {"FetchRecords", ManyWords, FetchRecords},
       {"ListWords", ManyWords, ListWords},
       {"WriteStatistics", ManyWords, WriteStatistics},
       {"HostVectors", Empty, CombineHostVectors}});
  return all;
}
