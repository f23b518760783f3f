/*
 * Feeds small robots.txt texts to the zarn parser and checks which paths it then refuses, what
 * parsing does to the text and how the rules are written out again. RobotT holds one parser: its
 * name is set first, then Parse adds rules, and Forbidden or Compact asks for the outcome. Rules
 * carry over from one Parse to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zarn.h"

namespace {

using namespace std::string_literals;

class RobotT {
 public:
  explicit RobotT(const char* name = "OurBot", unsigned long compareLength = 6) {
    if (name) ftSetRobotName(parser, name, compareLength);
  }
  RobotT(const RobotT&) = delete;
  ~RobotT() { ftDeleteRobotsTxtParser(parser); }

  // Returns the text as parsing left it.
  std::string Parse(const std::string& text) {
    // Parsing writes into its input, so it gets a copy, terminator included. The copy is gone once
    // Parse returns, so later questions rely on what the parser holds itself.
    std::vector<char> copy(text.c_str(), text.c_str() + text.size() + 1);
    ftParseRobotsTxt(parser, copy.data());
    return {copy.data(), text.size()};
  }

  std::string Compact() const {
    std::vector<char> buffer(ftRobotsTxtLength(parser));
    ftOutputCompactRobotsTxt(parser, buffer.data());
    return buffer.data();
  }

  // Which of the paths /a to /d are forbidden, as "ac".
  std::string Forbidden() const {
    std::string letters;
    for (const char letter : "abcd"s) {
      if (!ftRobotsPermissionGranted(parser, ("/"s + letter).c_str())) letters += letter;
    }
    return letters;
  }

  long status = kOk;
  RobotsT* parser = ftCreateRobotsTxtParser(&status);
};

const std::string kUs = "User-Agent: OurBot\n", kAll = "User-Agent: *\n", kThem = "User-Agent: X\n";
const std::string kA = "Disallow: /a\n", kB = "Disallow: /b\n", kC = "Disallow: /c\n";

TEST(Robots, ObeysTheRecordsThatApply) {
  // A record that names the robot drops the rules read for * before it, even if it has none of its
  // own. After a whole record for another robot, a new one for this robot replaces its rules
  // ("c"), while one for * adds to them ("ac").
  const std::pair<std::string, const char*> cases[] = {
      {"", ""},
      {kA, ""},
      {kThem + kA, ""},
      {kAll + kA + "\n" + kUs + kB, "b"},
      {kAll + kA + kUs, ""},
      {kUs + kA + "\n" + kAll + kB, "ab"},
      {kUs + kA + kUs + kB, "ab"},
      {kUs + kA + kThem + kB + kUs + kC, "c"},
      {kUs + kA + kThem + kB + kAll + kC, "ac"},
      {kAll + kA + "Disallow:\n" + kB, "b"},
      {"\r\n\rUSER-AGENT:\t: ourbot/2\r\n\r\ndisallow:/a \t\r Disallow: /b\nAllow: /c\n", "a"},
      // The last line needs no line end.
      {kUs + "Disallow: /a", "a"},
      // A comment ends neither a record nor the list of its robots.
      {kUs + kA + "# note\n" + kB + "  #Disallow: /d\n#\n" + kC, "abc"},
      {kUs + "# and\n \n     # and\n" + kThem + kA, "a"},
      // Several robots share a record, in any order.
      {kUs + kThem + kA, "a"},
      {kAll + kThem + kA, "a"},
      {kAll + kA + kThem + kAll + kUs + kThem + kB + kThem + kC, "b"},
      {kUs + kA + kThem + kUs + kB, "ab"},
      {kUs + "Allow: /\n" + kThem + kA, ""},
      // A byte-order mark may come first, and only there.
      {"\xEF\xBB\xBF" + kAll + kA, "a"},
      {kUs + kA + "\xEF\xBB\xBF" + kB, "a"}};
  for (const auto& [text, forbidden] : cases) {
    RobotT robot;
    robot.Parse(text);
    EXPECT_EQ(robot.Forbidden(), forbidden) << text;
  }
}

TEST(Robots, ComparesAsMuchOfTheNameAsAskedFor) {
  struct CaseT {
    const char* name;
    unsigned long compareLength;
    const char* forbidden;
  };
  // 128 characters, one more than `longest` below. Such a name is not taken, so the rules for *
  // apply although "Our" would match.
  const std::string tooLong = "Our" + std::string(125, 'x');
  // Three letters of OurCrawler match OurBot, but the fourth does not. A length of 10 goes past
  // the end of OurBot, and then the record for OurBot does not match either.
  for (const auto& [name, compareLength, forbidden] : {CaseT{"OurCrawler", 3, "b"},
                                                       {"OurCrawler", 4, "a"},
                                                       {"OurBot", 10, "a"},
                                                       {nullptr, 0, "a"},
                                                       {tooLong.c_str(), 3, "a"}}) {
    RobotT robot(name, compareLength);
    robot.Parse(kAll + kA + kUs + kB);
    EXPECT_EQ(robot.Forbidden(), forbidden) << compareLength;
  }
  const std::string longest = tooLong.substr(1);
  EXPECT_EQ(RobotT(longest.c_str()).Compact(), "User-Agent: " + longest);
}

TEST(Robots, CutsAPathInTheTextItself) {
  RobotT robot;
  // The space and the # after /a each become a zero, as do the space, \r and \n after /b.
  EXPECT_EQ(robot.Parse(kUs + "Disallow: /a # old\nDisallow: /b \r\n#"),
            kUs + "Disallow: /a\0\0 old\nDisallow: /b\0\0\0#"s);
  // Needs no User-Agent line, because the record from the first call is still open. A new parser
  // would ignore this rule.
  robot.Parse(kC);
  EXPECT_EQ(robot.Forbidden(), "abc");
}

TEST(Robots, TestsThePathOfAUrl) {
  RobotT robot;
  robot.Parse(kUs + "Disallow: /tmp/x?y\nDisallow: /host\n");
  for (const char* url : {"http://host/tmp/x?y=1", "host/tmp/x?y", "/host"}) {
    EXPECT_EQ(ftRobotsPermissionGrantedFullURL(robot.parser, url), 0) << url;
  }
  for (const char* url : {"http://host/tmp/x", "http://host/TMP/x?y", "http://host", "//", ""}) {
    EXPECT_EQ(ftRobotsPermissionGrantedFullURL(robot.parser, url), 1) << url;
  }
  robot.Parse("Disallow: /\n");
  EXPECT_EQ(ftRobotsPermissionGrantedFullURL(robot.parser, "http://host"), 0);
}

TEST(Robots, ReadsItsOwnCompactForm) {
  RobotT robot;
  robot.Parse(kAll + kA + kB);
  EXPECT_EQ(robot.Compact(), "User-Agent: OurBot\nDisallow: /b\nDisallow: /a");
  // The text above has 44 characters, 45 with its zero, so this length is an upper bound for the
  // buffer and not the exact size.
  EXPECT_EQ(ftRobotsTxtLength(robot.parser), 48u);

  const std::string lifted = "Disallow:\n";
  // A name that would break its line in the compact form would write rules of its own there.
  const std::pair<const char*, unsigned long> names[] = {{"OurBot", 6},
                                                         {nullptr, 0},
                                                         {"OurBot", 10},
                                                         {"OurBot\nDisallow: /", 6},
                                                         {"OurBot\rDisallow: /", 6}};
  for (const auto& [name, compareLength] : names) {
    for (const std::string& text : {kAll + kA + kB, kUs + lifted + kA, kUs + kA + lifted,
                                    kUs + kA + lifted + kB + kC, kAll + kA + kUs + lifted}) {
      RobotT writer(name, compareLength), reader(name, compareLength);
      writer.Parse(text);
      const std::string compact = writer.Compact();
      EXPECT_GT(ftRobotsTxtLength(writer.parser), compact.size()) << text;
      reader.Parse(compact);
      // The outcome depends on the name, so the two parsers are compared with each other and not
      // with fixed letters.
      EXPECT_EQ(reader.Forbidden(), writer.Forbidden()) << compact;
    }
  }
  EXPECT_EQ(RobotT(nullptr).Compact(), "User-Agent: *");
}

TEST(Robots, HoldsMorePathsThanTheStackHasFrames) {
  std::string text = kUs + kA;
  // So many paths that a function calling itself once for each, in lookup or in the destructor,
  // would run out of stack.
  for (int i = 0; i < 500000; ++i) text += kB;
  RobotT robot;
  robot.Parse(text);
  EXPECT_EQ(robot.Forbidden(), "ab");
}

}  // namespace
