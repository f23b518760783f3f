/*
 * Tests comparing, building and printing strings, both those that start with a length byte and
 * those that end with a zero.
 */
#include "storage/helpers.h"

using namespace std::literals;

TEST(Strings, KeysOrderByUnsignedBytesThenLength) {
  struct Case {
    std::string_view a, b;
    int difference;
  };
  // The result is the difference of the first unequal bytes, or of the lengths if there are none:
  // 'b' minus 'd' is -2, and 0 minus 3 is -3.
  for (auto [a, b, difference] :
       {Case{"", "", 0}, Case{"", "xyz", -3}, Case{"ab", "abc", -1}, Case{"b", "abc", 1},
        Case{"\xE9", "z", 0xE9 - 'z'}, Case{"a\0b"sv, "a\0d"sv, -2}}) {
    EXPECT_EQ(pstrcmp(Key(a).Bytes(), Key(b).Bytes()), difference) << a;
    EXPECT_EQ(PStrCmpH(Key(b).Bytes(), Key(a).Bytes()), -difference) << a;
  }
}

TEST(Strings, AKeyRefusesToOutgrowItsLengthByte) {
  KeyT key = Key(std::string(254, 'a'));
  // Both letters would make 256 bytes, so neither is added and there is still room for one.
  EXPECT_FALSE(key.Append("bc"));
  EXPECT_TRUE(key.Append('b'));
  EXPECT_EQ(key.Text(), std::string(254, 'a') + 'b');
}

TEST(Strings, CaseBlindComparisons) {
  EXPECT_EQ(MemICmp("Stop", "STOP", 4), 0);
  EXPECT_EQ(MemICmp("a\0b", "A\0C", 3), -1);
  EXPECT_EQ(MemICmp("_", "a", 1), 1);  // letters compare as capitals
  EXPECT_EQ(StrICmp("abc", "ABCD"), -1);
  EXPECT_EQ(StrICmp("aBc", "AbC"), 0);
  EXPECT_EQ(StrICmp("\xE9", "z"), 1);
  EXPECT_EQ(StrNICmp("abc", "ABc", 2), 0);
  // Although the count is 2, the third characters decide here, and there case matters.
  EXPECT_EQ(StrNICmp("abc", "abd", 2), -1);
  EXPECT_EQ(StrNICmp("abc", "abC", 2), 1);
  char text[] = "MiX 1\xC9";
  StrLwr(text);
  EXPECT_STREQ(text, "mix 1\xC9");
}

TEST(Strings, PrintingStopsAtTheLength) {
  testing::internal::CaptureStdout();
  for (auto print : {PrintPString, printpstring, printPstring, PrintPascalString}) {
    print(AsBytes("\2xyz"));
  }
  // The length byte is 2, so the z is not printed.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nxy\nxyxyxy");
}
