#pragma once

#include <map>
#include <set>
#include <string>

#include "faults/scenarios.h"

// Runs one scenario again and again from the same files, each time with a fault at another point.
// Every run, with a fault or without, is also killed at each sector that it writes.
class SweepT {
 public:
  explicit SweepT(const ScenarioT& scenario);

  // With the fault at its n-th chance. False when the operation did not get that far.
  bool Run(FaultT fault, long n);

  // What has been tried, and how often.
  std::map<std::string, long> tally;

 private:
  // What an index shows when it is opened, and after one more session and an optimisation.
  struct StateT {
    std::string survey;
    std::string later;

    bool operator==(const StateT&) const = default;
  };

  void Build();
  StateT Reopen(const ImageT& image);
  const StateT& StateOf(const ImageT& image);
  void CheckStatus(const HostT& host, FaultT fault);
  void CarryOn(HostT& host);
  void GiveUp(HostT& host);
  void CheckCrashes(const JournalT& journal, size_t committedAt, bool gaveUp);

  const ScenarioT scenario_;
  const ScratchT scratch_;
  ImageT start_;
  std::string answer_;      // of the operation
  std::string approached_;  // the manager's survey before it, with deletions not yet stored
  StateT before_;
  StateT after_;

  // Most runs write what an earlier one did.
  std::map<ImageT, StateT> states_;
  std::set<size_t> journalsSeen_;
};
