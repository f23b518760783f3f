// Every stemmer against the shared libstemmer: on whole vocabularies, and on words made from them
// by splicing and by damage, which reach the rules and the bytes that real words do not. The Porter
// stemmer, which departs from the library's classic one on purpose, also against the classic stems
// of its own vocabulary.
#include <iconv.h>
#include <libstemmer.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "text/stemming.h"

namespace {

struct LanguageT {
  const char* name;
  StemmerLanguage number;
};

void PrintTo(const LanguageT& language, std::ostream* out) { *out << language.name; }

class ConverterT {
 public:
  ConverterT(const char* from, const char* to) : converter_(iconv_open(to, from), iconv_close) {}

  std::optional<std::string> operator()(std::string text) const {
    std::string result(2 * text.size(), '\0');
    char *in = text.data(), *out = result.data();
    size_t inLeft = text.size(), outLeft = result.size();
    if (iconv(converter_.get(), &in, &inLeft, &out, &outLeft) != 0) return std::nullopt;
    return result.substr(0, result.size() - outLeft);
  }

 private:
  std::unique_ptr<void, int (*)(iconv_t)> converter_;
};

class ReferenceT {
 public:
  ReferenceT(const char* language, const char* encoding)
      : stemmer_(sb_stemmer_new(language, encoding), sb_stemmer_delete) {}

  std::string operator()(const std::string& word) const {
    const sb_symbol* stem = sb_stemmer_stem(stemmer_.get(), AsBytes(word.data()), word.size());
    return std::string(AsText(stem, sb_stemmer_length(stemmer_.get())));
  }

 private:
  std::unique_ptr<sb_stemmer, void (*)(sb_stemmer*)> stemmer_;
};

std::vector<std::string> Vocabulary(const std::string& language, const char* encoding,
                                    const char* list = "voc.txt") {
  const ConverterT convert("UTF-8", encoding);
  std::vector<std::string> words;
  std::ifstream file(ZARN_VOCABULARIES "/" + language + "/" + list);
  for (std::string line; std::getline(file, line);) {
    if (const auto word = convert(line)) words.push_back(*word);
  }
  EXPECT_GT(words.size(), 10000u) << language;
  return words;
}

// Adds `count` words, each a head and two tails of real words, every other one with a stray byte.
std::vector<std::string> WithMutants(std::vector<std::string> words, size_t count) {
  std::mt19937 random;
  const size_t real = words.size();
  const auto tail = [&] {
    const std::string& word = words[random() % real];
    return word.substr(word.size() - std::min<size_t>(word.size(), random() % 8));
  };
  while (words.size() < real + count) {
    std::string word = words[random() % real].substr(0, random() % 7);
    word += tail();
    word += tail();
    const char stray = random() % 4 == 0 ? "'yY"[random() % 3] : static_cast<char>(random());
    if (random() % 2) word.insert(random() % (word.size() + 1), 1, stray);
    words.push_back(word);
  }
  return words;
}

std::string Cut(const std::string& stem) { return stem.substr(0, kMaxStemLength); }

std::u16string Widen(std::string_view latin1) {
  return {AsBytes(latin1.data()), AsBytes(latin1.data()) + latin1.size()};
}

class WesternStemmers : public testing::TestWithParam<LanguageT> {};

TEST_P(WesternStemmers, AgreeWithTheLibraryInEveryEncoding) {
  const auto [name, language] = GetParam();
  const ReferenceT reference(name, "ISO_8859_1");
  const ConverterT toCodePage850("ISO-8859-1", "CP850");
  StemmingT stemmer;
  for (const std::string& word : WithMutants(Vocabulary(name, "ISO-8859-1"), 20000)) {
    const std::string stem = Cut(reference(word));
    ASSERT_EQ(stemmer.Stem(word, language), stem) << word;
    ASSERT_EQ(stemmer.Stem(Widen(word), language), Widen(stem)) << word;
    if (const auto dosWord = toCodePage850(word)) {
      ASSERT_EQ(stemmer.Stem(*dosWord, language, kEncodingCodePage850), toCodePage850(stem))
          << word;
    }
  }
}

// Box drawing and the like, some of which have the codes of letters in ISO-8859-1.
TEST_P(WesternStemmers, TakeNoOtherByteOfCodePage850ForALetter) {
  const auto [name, language] = GetParam();
  const ReferenceT reference(name, "ISO_8859_1");
  const ConverterT toLatin1("CP850", "ISO-8859-1");
  const auto words = Vocabulary(name, "ASCII");
  std::mt19937 random;
  StemmingT stemmer;
  for (int code = 128; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    if (toLatin1({byte})) continue;
    for (int i = 0; i < 100; ++i) {
      std::string word = words[random() % words.size()];
      word.insert(random() % (word.size() + 1), "@");
      std::string stem = Cut(reference(word));
      std::replace(word.begin(), word.end(), '@', byte);
      std::replace(stem.begin(), stem.end(), '@', byte);
      ASSERT_EQ(stemmer.Stem(word, language, kEncodingCodePage850), stem) << word;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Each, WesternStemmers,
                         testing::ValuesIn(std::vector<LanguageT>{
                             {"danish", kLanguageDanish},
                             {"dutch", kLanguageDutch},
                             {"english", kLanguageEnglish},
                             {"french", kLanguageFrench},
                             {"german", kLanguageGerman},
                             {"italian", kLanguageItalian},
                             {"norwegian", kLanguageNorwegian},
                             {"portuguese", kLanguagePortuguese},
                             {"spanish", kLanguageSpanish},
                             {"swedish", kLanguageSwedish}}));

TEST(RussianStemmers, AgreeWithTheLibraryInBothEncodings) {
  const ReferenceT reference("russian", "KOI8_R");
  const ConverterT toUnicode("KOI8-R", "UCS-2");
  const auto units = [&](const std::string& word) {
    const std::string bytes = toUnicode(word).value();
    std::u16string text(bytes.size() / 2, 0);
    std::memcpy(text.data(), bytes.data(), bytes.size());
    return text;
  };
  StemmingT stemmer;
  for (const std::string& word : WithMutants(Vocabulary("russian", "KOI8-R"), 100000)) {
    const std::string stem = reference(word);
    ASSERT_EQ(stemmer.Stem(word, kLanguageRussian, kEncodingKoi8R), Cut(stem)) << word;
    ASSERT_EQ(stemmer.Stem(units(word), kLanguageRussian), units(stem)) << word;
  }
}

TEST(BritishStemmer, DiffersFromEnglishOnlyByIse) {
  const ReferenceT reference("english", "ISO_8859_1");
  StemmingT stemmer;
  int differences = 0;
  for (const std::string& word : WithMutants(Vocabulary("english", "ISO-8859-1"), 200000)) {
    const std::string english = Cut(reference(word));
    const std::string british = stemmer.Stem(word, kLanguageBritishEnglish);
    if (british == english) continue;
    ++differences;
    // English drops only the "e". With "ise" gone, the last step may find an "e" or "l" to drop.
    ASSERT_TRUE(english == british + "is" || english == british + "eis" ||
                english == british + "lis")
        << word << " gives " << british;
    ASSERT_EQ(word.substr(english.size() - 2 + word.starts_with('\''), 3), "ise") << word;
  }
  EXPECT_GT(differences, 50);
}

// Stems in a buffer of the word's own size, so that the sanitizers see an overrun.
std::string PorterStem(std::string word) {
  std::vector<char> buffer(word.c_str(), word.c_str() + word.size() + 1);
  const int result = Stem(buffer.data());
  word = buffer.data();
  return result == 1 ? word : word + " gave " + std::to_string(result);
}

// A difference from the classic stem that this stemmer makes on purpose: the longer of the two
// stems ends with `ending`, and the shorter one lacks `letters` and has the shape that `fits` asks.
struct DepartureT {
  bool keeps;  // whether this stemmer's stem is the longer
  std::string_view ending;
  std::string_view letters;
  int words;  // how many of the vocabulary depart so, so that no fault hides among them
  bool (*fits)(std::string_view shorter) = nullptr;
};

// Ends in a consonant, y, a vowel and a consonant. The classic stemmer takes that y for a vowel.
bool EndsInConsonantYVowelConsonant(std::string_view stem) {
  const size_t n = stem.size();
  return n >= 4 && !IsOneOf(stem[n - 4], "aeiou") && stem[n - 3] == 'y' &&
         IsOneOf(stem[n - 2], "aeiouy") && !IsOneOf(stem[n - 1], "aeiouwxy");
}

// clang-format off
constexpr DepartureT kPorterDepartures[] = {
    // A rule whose ending matches but whose measure fails lets the later rules of its list be
    // tried: ed after eed, and ent after ment.
    {false, "eed", "ed", 27}, {false, "ment", "ent", 74},
    // sion and tion are measured without their s or t, and a final ll without itself.
    {true, "sion", "ion", 35}, {true, "tion", "ion", 37}, {true, "ll", "l", 191},
    // The first of a consonant, vowel and consonant need only be none of a, e, i, o and u, so a
    // y there keeps a final e, or puts one back after ed or ing. No word of either vocabulary
    // ends so; spliced words do.
    {true, "e", "e", 0, EndsInConsonantYVowelConsonant}};
// clang-format on

const DepartureT* FindDeparture(const std::string& stem, const std::string& classic) {
  const bool keeps = stem.size() > classic.size();
  const std::string& longer = keeps ? stem : classic;
  const std::string& shorter = keeps ? classic : stem;
  for (const DepartureT& departure : kPorterDepartures) {
    if (departure.keeps == keeps && longer.ends_with(departure.ending) &&
        longer == shorter + std::string(departure.letters) &&
        (!departure.fits || departure.fits(shorter))) {
      return &departure;
    }
  }
  return nullptr;
}

// Holds the stem of every word against its classic stem, and a word in capitals against the same
// word in lower case. Returns how many words depart in each way.
std::map<const DepartureT*, int> ExpectClassicStemsButWhereItDeparts(
    const std::vector<std::string>& words, const std::vector<std::string>& classic) {
  std::map<const DepartureT*, int> departed;
  std::vector<std::string> wrong;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string capitals = words[i];
    std::transform(capitals.begin(), capitals.end(), capitals.begin(), toupper);
    const std::string stem = PorterStem(words[i]), capitalStem = PorterStem(capitals);
    if (capitalStem != stem) wrong.push_back(capitals + " gives " + capitalStem);
    if (stem == classic[i]) continue;
    if (const DepartureT* departure = FindDeparture(stem, classic[i])) {
      ++departed[departure];
    } else {
      wrong.push_back(words[i] + " gives " + stem + ", not " + classic[i]);
    }
  }
  std::string some;
  for (size_t i = 0; i < std::min<size_t>(wrong.size(), 10); ++i) some += "\n  " + wrong[i];
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " words are wrong, among them:" << some;
  return departed;
}

TEST(Porter, GivesTheClassicStemsButWhereItDeparts) {
  const auto words = Vocabulary("porter", "ASCII");
  const auto classic = Vocabulary("porter", "ASCII", "output.txt");
  ASSERT_EQ(words.size(), classic.size());
  auto departed = ExpectClassicStemsButWhereItDeparts(words, classic);
  for (const DepartureT& departure : kPorterDepartures) {
    EXPECT_EQ(departed[&departure], departure.words) << "departures at " << departure.ending;
  }
}

// The classic vocabulary has no word in "alism", and no "iviti" whose stem is long enough to lose
// its "ive"; the English one has, and so have the words spliced from it.
TEST(Porter, AgreesWithTheLibraryButWhereItDeparts) {
  const ReferenceT reference("porter", "ISO_8859_1");
  auto words = WithMutants(Vocabulary("english", "ASCII"), 200000);
  // The stemmer takes letters alone, and in capitals too, which the library reads otherwise.
  std::erase_if(words, [](const std::string& word) {
    return !std::all_of(word.begin(), word.end(),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
  });
  std::vector<std::string> classic;
  for (std::string& word : words) {
    std::transform(word.begin(), word.end(), word.begin(), tolower);
    classic.push_back(reference(word));
  }
  ExpectClassicStemsButWhereItDeparts(words, classic);
}

}  // namespace
