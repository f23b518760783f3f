/*
 * Tests wildcard matching, first on its own and then as a walk over sorted keys. A short recursive
 * matcher supplies the expected answers, and exhaustive sets of short strings are fed to both it
 * and the real code. For the walk, an in-memory set of keys takes the place of stored ones by
 * overriding the find, current and next steps. Expand sets a pattern, gathers the matches in key
 * order and leaves the reason for stopping in ending.
 */
#include "storage/dictionary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::string>;

bool Matches(std::string_view pattern, std::string_view key) {
  return DictionaryFunctionsT().WildCardCompare(AsBytes(pattern.data()), pattern.size(),
                                                AsBytes(key.data()), key.size());
}

// Once the key is used up, only an empty pattern or a single star still matches: "ab**" against
// "ab" comes down to "**" against nothing and fails, while "ab*" passes by the first line. A
// backslash counts only before a backslash, star or question mark, so a pattern with "\b" or a
// trailing backslash matches no key.
bool MatchesByRecursion(std::string_view p, std::string_view k) {
  if (p == "*") return true;
  if (p.empty() || k.empty()) return p.empty() && k.empty();
  // The star either ends here or takes one more character of the key.
  if (p[0] == '*') return MatchesByRecursion(p.substr(1), k) || MatchesByRecursion(p, k.substr(1));
  if (p[0] != '\\') {
    return (p[0] == '?' || p[0] == k[0]) && MatchesByRecursion(p.substr(1), k.substr(1));
  }
  return p.size() > 1 && p.find_first_of("\\*?", 1) == 1 && p[1] == k[0] &&
         MatchesByRecursion(p.substr(2), k.substr(1));
}

Keys AllStrings(std::string_view letters, size_t longest) {
  Keys all = {""};
  // The list grows while it is walked. Each string below the full length adds one longer string
  // per letter, so lengths never decrease and the loop can stop at the first string of full
  // length. With a length above 0 there must be at least one letter, or the index would run past
  // the list.
  for (size_t i = 0; all[i].size() < longest; ++i) {
    for (const char letter : letters) all.push_back(all[i] + letter);
  }
  return all;
}

// Like a partition, it stands on its last key when none is great enough.
class SetDictionaryT : public DictionaryFunctionsT {
 public:
  explicit SetDictionaryT(std::set<std::string> keys) : keys_(std::move(keys)) {}

  void DF_FindKey(void*, unsigned char* key, unsigned long& length, long* status) override {
    at_ = keys_.lower_bound(std::string(AsText(key, length)));
    // Stepping back needs at least one key in the set.
    if (at_ == keys_.end()) --at_;
    *status = kOk;
  }
  void DF_CurrentKey(void*, unsigned char* key, unsigned long& length, long* status) override {
    length = at_->copy(reinterpret_cast<char*>(key), at_->size());
    *status = kOk;
  }
  void DF_NextKey(void*, unsigned char* key, unsigned long& length, long* status) override {
    *status = *at_ == unreadableAfter ? kReadFailed : kNotFound;
    if (*status == kReadFailed || std::next(at_) == keys_.end()) return;
    ++at_;
    DF_CurrentKey(nullptr, key, length, status);
  }

  Keys Expand(std::string_view pattern) {
    EXPECT_TRUE(ProcessPattern(AsBytes(pattern.data()), pattern.size(), 0, kWildCardPattern));
    keysExamined = 0;
    unsigned char key[256];
    unsigned long length;
    Keys found;
    GetFirstMatch(nullptr, key, length, &ending);
    // The key that the search lands on may not match although a later one does, so kNotFound here
    // is not yet the end.
    if (ending == kNotFound) GetNextMatch(nullptr, key, length, &ending);
    for (; ending == kFound; GetNextMatch(nullptr, key, length, &ending)) {
      found.emplace_back(AsText(key, length));
    }
    return found;
  }

  long ending = kOk;
  std::string unreadableAfter;

 private:
  std::set<std::string> keys_;
  std::set<std::string>::iterator at_;
};

}  // namespace

TEST(Wildcards, KnownAnswers) {
  for (auto [pattern, key, matches] : {std::tuple{"a*c", "ac", true},
                                       {"a*c", "abbbc", true},
                                       {"a*c", "abcd", false},
                                       {"ab*", "ab", true},
                                       {"ab**", "ab", false},
                                       {"ab**", "abc", true},
                                       {"a?c", "ac", false},
                                       {"a\\*c", "a*c", true},
                                       {"a\\*c", "abc", false},
                                       {"a\\\\c", "a\\c", true},
                                       {"a\\bc", "abc", false},
                                       {"a\\", "a\\", false}}) {
    EXPECT_EQ(Matches(pattern, key), matches) << pattern << " " << key;
  }
}

TEST(Wildcards, AgreeWithPlainRecursionOnAllShortStrings) {
  const Keys keys = AllStrings("ab*\\", 4);
  // 3906 patterns meet 341 keys, which covers each combination of these characters up to the two
  // lengths.
  for (const std::string& pattern : AllStrings("ab*?\\", 5)) {
    for (const std::string& key : keys) {
      ASSERT_EQ(Matches(pattern, key), MatchesByRecursion(pattern, key)) << pattern << " " << key;
    }
  }
}

TEST(Wildcards, ManyStarsAreNoTrapAndLongPatternsAreRefused) {
  std::string pattern;
  while (pattern.size() < 256) pattern += "*a";
  EXPECT_TRUE(Matches(pattern, std::string(255, 'a')));
  // The mismatch is in the very last character, so a matcher that tried each way of sharing the
  // key among 128 stars would practically never finish.
  EXPECT_FALSE(Matches(pattern, std::string(254, 'a') + 'b'));

  DictionaryFunctionsT dictionary;
  EXPECT_TRUE(dictionary.ProcessWildCardPattern(AsBytes(pattern.data()), 256));
  // At 257 characters the pattern is refused, and the earlier one stays in place.
  EXPECT_FALSE(dictionary.ProcessWildCardPattern(AsBytes(("b" + pattern).data()), 257));
  EXPECT_EQ(dictionary.Pattern(), pattern);
}

TEST(Wildcards, AnExpansionFindsExactlyTheMatchingKeys) {
  std::set<std::string> keys;
  // Stars inside the keys give escaped stars something to find, while the c in the patterns below
  // occurs in no key.
  for (const std::string& text : AllStrings("ab*", 3)) keys.insert("H" + text);
  SetDictionaryT dictionary(keys);
  for (const std::string& text : AllStrings("abc*?\\", 4)) {
    Keys expected;
    for (const std::string& key : keys) {
      if (MatchesByRecursion("H" + text, key)) expected.push_back(key);
    }
    ASSERT_EQ(dictionary.Expand("H" + text), expected) << text;
  }
}

TEST(Wildcards, AnExpansionEndsWithThePrefixTheLimitOrAFailure) {
  SetDictionaryT dictionary({"Ha", "Hb1", "Hb2", "Hb3", "Hc", "Hd"});
  EXPECT_EQ(dictionary.keyLimit, Global_MaxWildcardKeysToLookAt);
  EXPECT_EQ(dictionary.Expand("Hb*"), (Keys{"Hb1", "Hb2", "Hb3"}));
  EXPECT_EQ(dictionary.ending, kPrefixExhausted);
  // The fourth key is Hc, which had to be read to see that the prefix had ended.
  EXPECT_EQ(dictionary.keysExamined, 4u);
  EXPECT_EQ(dictionary.Expand("H*d"), Keys{"Hd"});
  EXPECT_EQ(dictionary.ending, kNotFound);

  dictionary.keyLimit = 2;
  // Hb3 is left out, and reaching the limit gives the same ending as leaving the prefix.
  EXPECT_EQ(dictionary.Expand("Hb*"), (Keys{"Hb1", "Hb2"}));
  EXPECT_EQ(dictionary.ending, kPrefixExhausted);

  dictionary.unreadableAfter = "Hb1";
  // The first pattern meets the failure after a match, the second before any, since Hb1 does not
  // end in 3.
  for (const char* pattern : {"Hb*", "Hb*3"}) {
    dictionary.Expand(pattern);
    EXPECT_EQ(dictionary.ending, kReadFailed) << pattern;
  }
}
