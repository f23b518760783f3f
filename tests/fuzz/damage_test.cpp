// Small indexes, damaged in each place in turn. What fails here is a crash, a hang, a leak, or an
// expectation of the exercise.
#include "fuzz/specimen.h"
#include "fuzz/workplace.h"

namespace {

struct CaseT {
  const char* name;
  SampleT sample;
  SpecimenT::FormT form = SpecimenT::kIndex;
};

void PrintTo(const CaseT& param, std::ostream* out) { *out << param.name; }

class Damage : public testing::TestWithParam<CaseT> {
 protected:
  // Proves first that the undamaged files pass. Otherwise a false from Exercise in the tests below
  // would say nothing about the damage.
  void SetUp() override { ASSERT_TRUE(specimen_.Exercise(specimen_.Files())); }

  const ScratchT scratch_ = MakeWorkplace();
  // Declared after scratch_, because the specimen keeps a reference to it.
  const SpecimenT specimen_{scratch_, GetParam().sample, GetParam().form};
};

TEST_P(Damage, AnyByteChangedGivesAnAnswerOrAStatus) {
  size_t noticed = 0;
  for (const auto& [file, offset] : specimen_.Spots()) {
    SCOPED_TRACE(file + " at " + std::to_string(offset));
    // A fresh copy for each spot, so that one damaged byte is tried at a time. XOR with 0xFF
    // inverts all eight bits, so the byte surely differs.
    SpecimenT::FilesT files = specimen_.Files();
    files[file][offset] ^= 0xFF;
    noticed += !specimen_.Exercise(files);
    if (HasFailure()) return;
  }
  // Some changed bytes are harmless, so no single spot has to fail, but at least one must.
  EXPECT_GT(noticed, 0u);
}

TEST_P(Damage, AnyCutGivesAStatus) {
  for (const auto& [file, whole] : specimen_.Files()) {
    SpecimenT::FilesT files = specimen_.Files();
    // Counts down from one below the whole size to 0, so the same copy can be cut further each
    // time. Three bytes give the lengths 2, 1 and 0.
    for (size_t length = whole.size(); length-- > 0;) {
      SCOPED_TRACE(file + " at " + std::to_string(length));
      files[file].resize(length);
      ASSERT_FALSE(specimen_.Exercise(files));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    , Damage,
    testing::Values(
        CaseT{"SingleFile", {{WordMode, {kParamVariableRecordData, kParamVariableRecordID}}, {8}}},
        CaseT{"Distributed", {{IdfMode, {kParamDistributed, kParamLogWeight}, 2, 2}, {16}}},
        CaseT{"Statistics", {{RecordMode}, {4}, 20}, SpecimenT::kStatistics}));

}  // namespace
