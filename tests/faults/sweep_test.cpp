// Every scenario with every kind of fault, at every point where it can strike.
#include "faults/sweep.h"

// Every session takes large blocks. Holding back the usual 256 MiB of them doubles the time.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=8:malloc_context_size=8";
}

namespace {

const char* const kFaultNames[] = {"Killed",        "CallFailsOnce", "CallKeepsFailing",
                                   "DiskDies",      "ShortTransfer", "AllocationFailsOnce",
                                   "MemoryStaysOut"};

using CaseT = std::tuple<ScenarioT, int>;
using Sweep = testing::TestWithParam<CaseT>;

TEST_P(Sweep, LosesNothing) {
  const auto& [scenario, fault] = GetParam();
  PreferScratchInMemory();
  SweepT sweep(scenario);
  for (long n = 0; !HasFailure(); ++n) {
    SCOPED_TRACE("at point " + std::to_string(n));
    if (!sweep.Run(static_cast<FaultT>(fault), n)) break;
  }
  // --gtest_output=json shows how many points there were.
  for (const auto& [what, count] : sweep.tally) RecordProperty(what, std::to_string(count));
}

INSTANTIATE_TEST_SUITE_P(, Sweep,
                         testing::Combine(testing::ValuesIn(Scenarios()),
                                          testing::Range<int>(0, std::size(kFaultNames))),
                         [](const testing::TestParamInfo<CaseT>& info) {
                           return std::get<0>(info.param).name + '_' +
                                  kFaultNames[std::get<1>(info.param)];
                         });

}  // namespace
