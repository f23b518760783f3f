/*
 * Checks how query text is converted to its hex form, how the long form is shortened, and how hex
 * words are decoded. Tables of cases fix the exact output, and random text checks that the output
 * stays within the room callers are told to provide. ToHex writes to a separate buffer, while
 * ToShort converts the text where it lies.
 */
#include "query/convert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "query/hex.h"
#include "storage/pstring.h"

namespace {

// Exactly as large as the text, so that the sanitizers see any step beyond its NUL.
std::vector<unsigned char> Terminated(const std::string& text) {
  return {text.c_str(), text.c_str() + text.size() + 1};
}

std::string ToHex(const std::string& query) {
  // The worst case is a one-letter word, where "a" becomes the four characters "0x61". One more
  // byte holds the NUL.
  std::vector<unsigned char> converted(4 * query.size() + 1);
  QueryConvert(Terminated(query).data(), converted.data());
  return AsChars(converted.data());
}

std::string ToShort(const std::string& query, unsigned long near) {
  // The conversion overwrites its input, so the short form must never be longer than the long one.
  std::vector<unsigned char> text = Terminated(query);
  LongQueryToShortQuery(text.data(), near);
  return AsChars(text.data());
}

TEST(Convert, ShortFormToHex) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"go* & u?p", "0x676f* & 0x75?70"},
      {"\"go up\"", "\"0x676f 0x7570\""},
      {"+a\t-\xE9", "+0x61\t-0xe9"},
      {"a w:5 b w: 12 c", "0x61 w:5 0x62 w: 12 0x63"},
      {"aw:3b", "0x61w:362"},
      {"a ;:3 b;", "0x61 w:3 0x62;"},
      {"{ 5 a b} a{b}", "{ 5 0x61 0x62} 0x61{ 0x62}"},
      {"(a b):2 id:f2 c:w4 :m d", "(0x61 0x62):2 0x6964:f2 0x63:w4 :m 0x64"},
      {"M x M (y)N MM U", "0x4d 0x78 M (0x79)N 0x4d4d U"},
      {"#id.10-20# #.5# #12# #1# c#", "#0x6964.10-20# #.5# #12# #0x31# 0x6323"},
      {"#id.5", "#0x6964.5"},
      {"#id", "#0x6964#"},
      {R"(a\&b \* a\ M \w:2)", "0x612662 0x2a 0x61204d 0x77:2"},
      {"a \\", "0x61 "},
  };
  for (const auto& [query, hex] : cases) EXPECT_EQ(ToHex(query), hex) << query;
}

TEST(Convert, LongFormToShort) {
  // Operators count only in capitals and between blanks, so neither "ANDY" nor an "AND" at the
  // start changes. A distance of 120 is cut to 99, which keeps "w:99" as long as "NEAR". Runs of
  // blanks shrink to one.
  const std::tuple<const char*, unsigned long, const char*> cases[] = {
      {"", 5, ""},
      {"go AND up NOT on\tOR\r\nby", 5, "go & up ! on | by"},
      {"a AND AND b", 5, "a & & b"},
      {"AND a and ANDY OR", 5, "AND a and ANDY OR"},
      {"a NEAR b", 0, "a w:0 b"},
      {"a NEAR b", 120, "a w:99 b"},
      {"W/1 a W/5 b W/x W/", 5, "W/1 a w:5 b W/x W/"},
      {"  a   b  ", 5, " a b "},
  };
  for (const auto& [query, near, shortForm] : cases) EXPECT_EQ(ToShort(query, near), shortForm);
}

TEST(Convert, AnyTextFitsThePromisedRoom) {
  // Mostly characters with a meaning of their own, so even queries of 0 to 6 characters often run
  // into each other's rules.
  constexpr std::string_view kAlphabet = "aw1x.#{:;\\M *W/";
  std::mt19937 random(1);
  for (int round = 0; round < 50000; ++round) {
    std::string query(random() % 7, ' ');
    for (char& c : query) c = kAlphabet[random() % kAlphabet.size()];
    ASSERT_LE(ToHex(query).size(), 4 * query.size()) << query;
    // 99 is the widest distance that is ever written, so it tests the tightest fit.
    ASSERT_LE(ToShort(query, 99).size(), query.size()) << query;
  }
}

TEST(Hex, CharactersAndWords) {
  unsigned char text[8] = {};
  Uctohex(0x20AC, text);
  EXPECT_STREQ(AsChars(text), "20ac");
  BinaryWordToHexWord(text, AsBytes("h\xAB"), 2);
  EXPECT_STREQ(AsChars(text), "0x68ab");
  // "z" is no hex digit and counts as zero, so the result is 0x40.
  hextoc(text, AsBytes("4z"));
  EXPECT_EQ(text[0], 0x40);
  unsigned short wide = 0;
  UHexToC(&wide, AsBytes("20Ac"));
  EXPECT_EQ(wide, 0x20AC);
}

TEST(Hex, TheDecodersDifferInWhatTheyEscape) {
  struct CaseT {
    std::string hex, word, pattern, field;
  };
  std::string stars;
  for (int i = 0; i < 200; ++i) stars += "2a";
  // An escaped star takes two bytes. 127 of them make 254, and another would pass the limit of
  // 255, so it is left out whole rather than cut after its backslash.
  std::string escapedStars;
  for (int i = 0; i < 127; ++i) escapedStars += "\\*";
  // A missing last digit counts as zero, so "0x6" gives the character 0x60. Bare * and ? pass
  // through as wildcards and a blank ends the word. Encoded ones, 2a and 3f, are literal: the
  // first decoder leaves them bare, the second escapes them and the backslash too, and the third
  // escapes them but not the backslash.
  const CaseT cases[] = {
      {"0x", "", "", ""},
      {"0x6", "`", "`", "`"},
      {"61*62? 63", "a*b?", "a*b?", "a*b?"},
      {"0X4A2a3f5c", R"(J*?\)", R"(J\*\?\\)", R"(J\*\?\)"},
      {stars, std::string(200, '*'), escapedStars, escapedStars},
      {std::string(999, '7'), std::string(255, 'w'), std::string(255, 'w'), std::string(255, 'w')},
  };
  for (const auto& [hex, word, pattern, field] : cases) {
    unsigned char out[kKeyBufferSize];
    HexWordToBinaryWord(out, Terminated(hex).data());
    EXPECT_EQ(KeyText(out), word);
    HexWordToBinaryWord2(out, Terminated(hex).data());
    EXPECT_EQ(KeyText(out), pattern);
    unsigned long length = 0;
    // This decoder also gives the length of its result, and the check reads exactly that many
    // bytes.
    HexWordToBinaryWord8(out, &length, Terminated(hex).data());
    EXPECT_EQ(AsText(out, length), field);
  }
}

}  // namespace
