#include "storage/status.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

TEST(Status, EveryCodeHasItsOwnTextOrTheDefault) {
  const std::string usual = "No Error.  Everything is working O.K. as far as is known.";
  const std::set<long> without = {-51, -50, -49, -42, -41, -40, -39, -36, -18, 5, 7};
  std::set<std::string> seen = {usual};
  for (long code = -51; code <= 7; ++code) {
    EXPECT_EQ(seen.insert(StatusCodeMessage(code)).second, !without.contains(code)) << code;
    EXPECT_EQ(StatusCodeMessage(code) == usual, without.contains(code)) << code;
  }
  for (const long code : {LONG_MIN, LONG_MAX, 1L << 32}) EXPECT_EQ(StatusCodeMessage(code), usual);
  EXPECT_STREQ(StatusCodeMessage(-3), "Error reading from file.");
  EXPECT_STREQ(StatusCodeMessage(-24),
               "There is a extra right paren \")\" in the query expression.");
  EXPECT_STREQ(StatusCodeMessage(6), "After running the optomizer, there is no data left.");
}

TEST(Status, TextIsCutOrPaddedToTheBuffer) {
  const std::string text = "File is read only.";
  for (const size_t size : {0, 1, 5, 18, 19, 25}) {
    std::string buffer(30, '#');
    EXPECT_EQ(GetStatus(kReadOnly, buffer.data(), size), text);
    std::string expected = text.substr(0, size ? size - 1 : 0);
    expected.resize(size, '\0');
    expected.resize(30, '#');
    EXPECT_EQ(buffer, expected) << size;
  }
  EXPECT_EQ(GetStatus(kReadOnly, nullptr, 10), text);
}

TEST(Status, ACodeIsRememberedOnlyWhenAsked) {
  EXPECT_EQ(SetErrorCode(-4, 1), -4);
  EXPECT_EQ(SetErrorCode(-5, 0), -4);
  EXPECT_EQ(SetErrorCode(-5, 2), -4);
}

TEST(Status, TheGuardClearsItAndReportsLackOfMemory) {
  long status = kReadFailed;
  EXPECT_EQ(Guarded(&status, [] { return 7; }), 7);
  EXPECT_EQ(status, kOk);
  EXPECT_EQ(Guarded(&status, []() -> int { throw std::bad_alloc(); }), 0);
  EXPECT_EQ(status, kOutOfMemory);
}
