// What libFuzzer calls. ZARN_FUZZER names the class that this program runs.
#include "fuzz/fuzzers.h"

namespace {

const ZARN_FUZZER& Fuzzer() {
  static const ZARN_FUZZER fuzzer{};
  return fuzzer;
}

}  // namespace

// Enough to hold what an input frees. With the default, most of the time goes to page faults.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Nothing catches it, so a failed expectation ends the program as a crash does.
  GTEST_FLAG_SET(throw_on_failure, true);
  Fuzzer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  Fuzzer().Run(AsText(data, size));
  return 0;
}
