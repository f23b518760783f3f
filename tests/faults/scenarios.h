#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "faults/host.h"

using StepT = void (*)(HostT&);

struct ScenarioT {
  std::string name;
  StepT build;      // fills a new index, which is then closed
  StepT operation;  // what is swept; it either answers or makes one change
  StepT approach = [](HostT& host) { host.Open(); };  // comes before it, and is spared
  StepT killed = nullptr;  // follows `build`, and is killed just before its last header
  IndexKindT kind = {};

  friend std::ostream& operator<<(std::ostream& out, const ScenarioT& scenario) {
    return out << scenario.name;
  }
};

std::vector<ScenarioT> Scenarios();

// Numbered from `first`. Each holds "all", then `words` of "w0" to "w<vocabulary - 1>".
TestRecordsT MakeRecords(int first, int count, int words = 4, int vocabulary = 5);

inline IndexKindT KindWithItems(IndexCreationParamCode layout) {
  return {.codes = {layout, kParamVariableRecordData, kParamVariableRecordID}};
}
