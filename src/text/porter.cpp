// Porter's suffix stripping of 1980, driven by lists of rules. It departs from the paper in places,
// and must go on doing so: hosts have its stems in their indexes.
#include <span>
#include <string_view>

#include "storage/bytes.h"
#include "zarn.h"

namespace {

using std::string_view;

// How many times a consonant follows a vowel. A y is a vowel only after a consonant.
long StemMeasure(string_view word) {
  long measure = 0;
  bool afterVowel = false;
  for (size_t i = 0; i < word.size(); ++i) {
    const bool vowel = IsOneOf(word[i], "aeiou") || (word[i] == 'y' && i > 0 && !afterVowel);
    if (afterVowel && !vowel) ++measure;
    afterVowel = vowel;
  }
  return measure;
}

bool StemHasVowel(string_view word) {
  if (word.starts_with('y')) word.remove_prefix(1);
  return word.find_first_of("aeiouy") != string_view::npos;
}

bool StemEndsCvc(string_view word) {
  const size_t size = word.size();
  return size >= 3 && !IsOneOf(word[size - 3], "aeiou") && IsOneOf(word[size - 2], "aeiouy") &&
         !IsOneOf(word[size - 1], "aeiouwxy");
}

bool StemNeedsFinalE(string_view word) { return StemMeasure(word) == 1 && StemEndsCvc(word); }
bool StemDropsFinalE(string_view word) { return StemMeasure(word) == 1 && !StemEndsCvc(word); }

constexpr int kAnyMeasure = -1;

// The measure and the condition are those of the word without its old ending.
struct StemRuleT {
  int id;
  string_view oldEnding;
  string_view newEnding;
  int measureAbove = kAnyMeasure;
  bool (*condition)(string_view) = nullptr;
};

constexpr int kNoRule = 0;
constexpr int kEdRule = 106;
constexpr int kIngRule = 107;

// clang-format off
constexpr StemRuleT Step1aRules[] = {
    {101, "sses", "ss"}, {102, "ies", "i"}, {103, "ss", "ss"}, {104, "s", ""}};
constexpr StemRuleT Step1bRules[] = {
    {105, "eed", "ee", 0},
    {kEdRule, "ed", "", kAnyMeasure, StemHasVowel},
    {kIngRule, "ing", "", kAnyMeasure, StemHasVowel}};
constexpr StemRuleT Step1bFollowUpRules[] = {
    {108, "at", "ate"}, {109, "bl", "ble"}, {110, "iz", "ize"}, {111, "bb", "b"}, {112, "dd", "d"},
    {113, "ff", "f"},   {114, "gg", "g"},   {115, "mm", "m"},   {116, "nn", "n"}, {117, "pp", "p"},
    {118, "rr", "r"},   {119, "tt", "t"},   {120, "ww", "w"},   {121, "xx", "x"},
    {122, "", "e", kAnyMeasure, StemNeedsFinalE}};
constexpr StemRuleT Step1cRules[] = {{123, "y", "i", kAnyMeasure, StemHasVowel}};
constexpr StemRuleT Step2Rules[] = {
    {203, "ational", "ate", 0}, {204, "tional", "tion", 0}, {205, "enci", "ence", 0},
    {206, "anci", "ance", 0},   {207, "izer", "ize", 0},    {208, "abli", "able", 0},
    {209, "alli", "al", 0},     {210, "entli", "ent", 0},   {211, "eli", "e", 0},
    {213, "ousli", "ous", 0},   {214, "ization", "ize", 0}, {215, "ation", "ate", 0},
    {216, "ator", "ate", 0},    {217, "alism", "al", 0},    {218, "iveness", "ive", 0},
    {219, "fulness", "ful", 0}, {220, "ousness", "ous", 0}, {221, "aliti", "al", 0},
    {222, "iviti", "ive", 0},   {223, "biliti", "ble", 0}};
constexpr StemRuleT Step3Rules[] = {
    {301, "icate", "ic", 0}, {302, "ative", "", 0},  {303, "alize", "al", 0},
    {304, "iciti", "ic", 0}, {305, "ical", "ic", 0}, {308, "ful", "", 0},
    {309, "ness", "", 0}};
constexpr StemRuleT Step4Rules[] = {
    {401, "al", "", 1},    {402, "ance", "", 1}, {403, "ence", "", 1}, {405, "er", "", 1},
    {406, "ic", "", 1},    {407, "able", "", 1}, {408, "ible", "", 1}, {409, "ant", "", 1},
    {410, "ement", "", 1}, {411, "ment", "", 1}, {412, "ent", "", 1},  {423, "sion", "s", 1},
    {424, "tion", "t", 1}, {415, "ou", "", 1},   {416, "ism", "", 1},  {417, "ate", "", 1},
    {418, "iti", "", 1},   {419, "ous", "", 1},  {420, "ive", "", 1},  {421, "ize", "", 1}};
constexpr StemRuleT Step5aRules[] = {
    {501, "e", "", 1}, {502, "e", "", kAnyMeasure, StemDropsFinalE}};
constexpr StemRuleT Step5bRules[] = {{503, "ll", "l", 1}};
// clang-format on

// The terminator of the word being stemmed: unlike a last letter, even the empty word has one.
char* StemEndPointer = nullptr;

// Applies the first rule whose ending and conditions hold, and returns its id. A new ending is
// longer than the old only where "ed" or "ing" has just made room.
int ApplyStemRules(char* word, std::span<const StemRuleT> rules) {
  const string_view text(word, StemEndPointer);
  for (const StemRuleT& rule : rules) {
    if (!text.ends_with(rule.oldEnding)) continue;
    const string_view stem = text.substr(0, text.size() - rule.oldEnding.size());
    if (StemMeasure(stem) <= rule.measureAbove) continue;
    if (rule.condition && !rule.condition(stem)) continue;
    StemEndPointer = word + stem.size();
    StemEndPointer += rule.newEnding.copy(StemEndPointer, rule.newEnding.size());
    *StemEndPointer = '\0';
    return rule.id;
  }
  return kNoRule;
}

}  // namespace

int Stem(char* word) {
  for (StemEndPointer = word; *StemEndPointer; ++StemEndPointer) {
    char& letter = *StemEndPointer;
    if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    if (letter < 'a' || letter > 'z') return 0;
  }
  ApplyStemRules(word, Step1aRules);
  const int rule = ApplyStemRules(word, Step1bRules);
  if (rule == kEdRule || rule == kIngRule) ApplyStemRules(word, Step1bFollowUpRules);
  ApplyStemRules(word, Step1cRules);
  ApplyStemRules(word, Step2Rules);
  ApplyStemRules(word, Step3Rules);
  ApplyStemRules(word, Step4Rules);
  ApplyStemRules(word, Step5aRules);
  ApplyStemRules(word, Step5bRules);
  return 1;
}
