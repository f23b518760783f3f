// The Porter2 stemmer that serves English, with "ise" among the suffixes of step 4. libstemmer
// runs its steps as one closed routine, so they are written out here; the tests keep the two equal.
#include <algorithm>
#include <span>
#include <string_view>

#include "storage/bytes.h"
#include "text/languages.h"

namespace {

using std::string_view;

constexpr int kShortestStemmedWord = 3;

// While a word is stemmed, a y that acts as a consonant is written thus.
constexpr char kConsonantY = 'Y';

struct RuleT {
  string_view suffix;
  string_view replacement = "";
  string_view after = "";  // if not empty, one of these letters must come before the suffix
  bool needsR2 = false;
};

// clang-format off
// Whole words, with their stems.
constexpr RuleT kIrregularWords[] = {
    {"skis", "ski"}, {"skies", "sky"}, {"dying", "die"}, {"lying", "lie"}, {"tying", "tie"},
    {"idly", "idl"}, {"gently", "gentl"}, {"ugly", "ugli"}, {"early", "earli"}, {"only", "onli"},
    {"singly", "singl"}};
constexpr string_view kInvariantWords[] = {
    "sky", "news", "howe", "atlas", "cosmos", "bias", "andes"};
constexpr string_view kInvariantSingulars[] = {
    "inning", "outing", "canning", "herring", "earring", "proceed", "exceed", "succeed"};
constexpr string_view kPrefixesBeforeR1[] = {"gener", "commun", "arsen"};

// Only the longest suffix that fits is ever considered, so each list has the longer ones first.
constexpr RuleT kPossessives[] = {{"'s'"}, {"'s"}, {"'"}};
constexpr RuleT kLongEEndings[] = {{"eedly", "ee"}, {"eed", "ee"}};
constexpr RuleT kVerbEndings[] = {{"ingly"}, {"edly"}, {"ing"}, {"ed"}};
constexpr RuleT kStep2[] = {
    {"ational", "ate"}, {"fulness", "ful"}, {"iveness", "ive"}, {"ization", "ize"},
    {"ousness", "ous"}, {"biliti", "ble"},  {"lessli", "less"}, {"tional", "tion"},
    {"alism", "al"},    {"aliti", "al"},    {"ation", "ate"},   {"entli", "ent"},
    {"fulli", "ful"},   {"iviti", "ive"},   {"ousli", "ous"},   {"abli", "able"},
    {"alli", "al"},     {"anci", "ance"},   {"ator", "ate"},    {"enci", "ence"},
    {"izer", "ize"},    {"bli", "ble"},     {"ogi", "og", "l"}, {"li", "", "cdeghkmnrt"}};
constexpr RuleT kStep3[] = {
    {"ational", "ate"}, {"tional", "tion"}, {"alize", "al"}, {.suffix = "ative", .needsR2 = true},
    {"icate", "ic"}, {"iciti", "ic"}, {"ical", "ic"}, {"ness"}, {"ful"}};
constexpr RuleT kStep4[] = {
    {"ement"}, {"able"}, {"ance"}, {"ence"}, {"ible"}, {"ment"}, {"ion", "", "st"},
    {"ant"}, {"ate"}, {"ent"}, {"ise"}, {"ism"}, {"iti"}, {"ive"}, {"ize"}, {"ous"},
    {"al"}, {"er"}, {"ic"}};
// clang-format on

bool IsVowel(char c) { return IsOneOf(c, "aeiouy"); }
bool HasVowel(string_view text) { return std::any_of(text.begin(), text.end(), IsVowel); }

bool IsListed(string_view word, std::span<const string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool EndsInShortSyllable(string_view text) {
  const size_t size = text.size();
  if (size < 2 || IsVowel(text[size - 1]) || !IsVowel(text[size - 2])) return false;
  return size == 2 || (!IsVowel(text[size - 3]) && !IsOneOf(text[size - 1], "wxY"));
}

// A word that is stemmed where it lies: no step leaves it longer than it was at first.
class EnglishWordT {
 public:
  EnglishWordT(char* letters, size_t size) : letters_(letters), size_(size) {}

  // Returns the length of the stem.
  size_t Stem() {
    if (StemException()) return size_;
    if (letters_[0] == '\'') std::copy_n(letters_ + 1, --size_, letters_);
    const bool marked = MarkConsonantYs();
    MarkRegions();
    RemovePlural();
    if (!IsListed(Text(), kInvariantSingulars)) {
      RemoveVerbEnding();
      ReplaceFinalY();
      Apply(Find(kStep2), r1_);
      Apply(Find(kStep3), r1_);
      Apply(Find(kStep4), r2_);
      RemoveFinalLetter();
    }
    if (marked) std::replace(letters_, letters_ + size_, kConsonantY, 'y');
    return size_;
  }

 private:
  string_view Text() const { return {letters_, size_}; }
  string_view Before(size_t count) const { return {letters_, size_ - count}; }
  bool Ends(string_view suffix) const { return Text().ends_with(suffix); }
  void Append(string_view text) { size_ += text.copy(letters_ + size_, text.size()); }

  const RuleT* Find(std::span<const RuleT> rules) const {
    if (size_ == 0) return nullptr;
    for (const RuleT& rule : rules) {
      // The last letter alone turns nearly every rule away.
      if (Text().back() == rule.suffix.back() && Ends(rule.suffix)) return &rule;
    }
    return nullptr;
  }

  // Applies the rule, if there is one and its suffix lies in the region.
  void Apply(const RuleT* rule, size_t region) {
    if (!rule) return;
    const string_view stem = Before(rule->suffix.size());
    if (stem.size() < (rule->needsR2 ? r2_ : region)) return;
    if (!rule->after.empty() && !IsOneOf(stem.back(), rule->after)) return;
    size_ = stem.size();
    Append(rule->replacement);
  }

  bool StemException() {
    for (const RuleT& rule : kIrregularWords) {
      if (Text() != rule.suffix) continue;
      Apply(&rule, 0);
      return true;
    }
    return IsListed(Text(), kInvariantWords);
  }

  bool MarkConsonantYs() {
    bool marked = false;
    for (size_t i = 0; i < size_; ++i) {
      if (letters_[i] != 'y' || (i > 0 && !IsVowel(letters_[i - 1]))) continue;
      letters_[i] = kConsonantY;
      marked = true;
    }
    return marked;
  }

  // A region starts after the first consonant that follows a vowel.
  size_t NextRegion(size_t from) const {
    for (size_t i = from + 1; i < size_; ++i) {
      if (IsVowel(letters_[i - 1]) && !IsVowel(letters_[i])) return i + 1;
    }
    return size_;
  }

  void MarkRegions() {
    r1_ = NextRegion(0);
    for (const string_view prefix : kPrefixesBeforeR1) {
      if (Text().starts_with(prefix)) r1_ = prefix.size();
    }
    r2_ = NextRegion(r1_);
  }

  void RemovePlural() {
    Apply(Find(kPossessives), 0);
    if (Ends("sses")) {
      size_ -= 2;
    } else if (Ends("ied") || Ends("ies")) {
      size_ -= Before(3).size() > 1 ? 2 : 1;  // "cries" gives "cri", but "ties" gives "tie"
    } else if (Ends("s") && !Ends("us") && !Ends("ss") && size_ > 2 && HasVowel(Before(2))) {
      --size_;
    }
  }

  void RemoveVerbEnding() {
    if (const RuleT* rule = Find(kLongEEndings)) return Apply(rule, r1_);
    const RuleT* rule = Find(kVerbEndings);
    if (!rule || !HasVowel(Before(rule->suffix.size()))) return;
    Apply(rule, 0);

    const bool isShort = size_ == r1_ && EndsInShortSyllable(Text());
    if (IsOneOf(Text().back(), "bdfgmnprt") && Before(1).ends_with(Text().back())) {
      --size_;
    } else if (Ends("at") || Ends("bl") || Ends("iz") || isShort) {
      Append("e");
    }
  }

  void ReplaceFinalY() {
    if (size_ > 2 && IsOneOf(Text().back(), "yY") && !IsVowel(Before(1).back())) {
      letters_[size_ - 1] = 'i';
    }
  }

  void RemoveFinalLetter() {
    const bool inR1 = size_ > r1_;
    const bool inR2 = size_ > r2_;
    const bool silentE = Ends("e") && (inR2 || (inR1 && !EndsInShortSyllable(Before(1))));
    if (silentE || (inR2 && Ends("ll"))) --size_;
  }

  char* letters_;
  size_t size_;
  size_t r1_ = 0;  // where the regions R1 and R2 start; each runs to the end of the word
  size_t r2_ = 0;
};

}  // namespace

int english_uk_stem(SN_env* env) {
  if (env->l < kShortestStemmedWord) return 0;
  env->bra = EnglishWordT(reinterpret_cast<char*>(env->p), env->l).Stem();
  env->ket = env->l;
  slice_del(env);
  return 1;
}
