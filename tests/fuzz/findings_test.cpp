// What the fuzzers have found.
#include "fuzz/samples.h"
#include "fuzz/workplace.h"
#include "manager/header.h"

namespace {

// The session would pad each of its records to the damaged size.
TEST(Findings, NoSessionStartsWithAFixedSizeThatThePartitionsDoNotHave) {
  constexpr size_t kDataSizeField = 228, kIDSizeField = 232;
  for (const IndexCreationParamCode layout : {kParamSingleFile, kParamDistributed}) {
    for (const size_t field : {kDataSizeField, kIDSizeField}) {
      const ScratchT scratch = MakeWorkplace();
      TestIndexT index(scratch, {WordMode, {layout}, 5, 3});
      index.Add(SampleRecords(2));
      Must(ftEndRetrievalSession, index);
      index.Add(SampleRecords(2));
      index.Close();

      std::string base = ReadWholeFile(index.path);
      // The field offsets count from behind a four-byte word at kHeaderPosition. Header numbers
      // have their high byte first, so 0x7F here makes the size at least 0x7F000000, over two
      // billion.
      base[kHeaderPosition + sizeof(uint32_t) + field] = 0x7F;
      WriteWholeFile(index.path, base);
      EXPECT_EQ(index.TryOpen(), kNotAnIndex);
      long status;
      // The result of the start goes straight to the abort, so a session that did start would not
      // be left behind.
      ftAbortIndexingSession(ftStartIndexingSession(index, &status), &status);
      EXPECT_EQ(status, kNotAnIndex);
    }
  }
}

}  // namespace
