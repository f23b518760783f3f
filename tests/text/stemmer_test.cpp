/*
 * Checks the stemmers with chosen words: the ones behind a StemmingT handle, one driven directly
 * through its Snowball environment, and the Porter stemmer, which works in place on a C string.
 * The last tests look at the loaded library itself, at the names it exports and at its SHA-1.
 */
#include <dlfcn.h>
#include <sha1.h>

#include "support/scratch.h"
#include "text/languages.h"
#include "text/stemming.h"

namespace {

using CaseT = std::pair<const char*, const char*>;

TEST(Stemmer, GivesAnEmptyStemWhereThereIsNoStemmer) {
  // Cut to 32 bits, kWide + 3 would become 3 and kWide + 1 would become 1, so this catches a
  // number that is narrowed before it is checked.
  constexpr unsigned long kWide = 1ul << 32;
  StemmingT stemmer;
  for (const auto& [language, encoding] :
       std::vector<std::pair<unsigned long, unsigned long>>{{0, 1},
                                                            {13, 1},
                                                            {kWide + 3, 1},
                                                            {3, 0},
                                                            {3, 4},
                                                            {3, kWide + 1},
                                                            {1, 3},
                                                            {10, 1},
                                                            {10, 2}}) {
    EXPECT_EQ(stemmer.Stem("cats", language, encoding), "") << language << " " << encoding;
  }
  // The 8-bit call reports an empty stem for an unknown language, but the 16-bit call leaves its
  // output and length untouched.
  EXPECT_EQ(stemmer.Stem(u"cats", 0), u"unwritten");
  EXPECT_EQ(stemmer.Stem(u"cats", 13), u"unwritten");
}

TEST(Stemmer, KeepsToItsLengths) {
  StemmingT stemmer;
  for (unsigned long language = kLanguageDanish; language <= kLanguageSwedish; ++language) {
    const bool russian = language == kLanguageRussian;
    const auto encoding = russian ? kEncodingKoi8R : kEncodingCodePage850;
    // A default string_view has a null data pointer, so this also covers a null word of length
    // zero.
    EXPECT_EQ(stemmer.Stem(std::string_view(), language, encoding), "");
    EXPECT_EQ(stemmer.Stem(std::string(100000, 'x'), language, encoding), std::string(30, 'x'));
    EXPECT_EQ(stemmer.Stem(u"", language), u"");
    // 200 units is the longest word the 16-bit call takes; at 201 it writes nothing. Only the
    // Russian stem is not cut to 30.
    EXPECT_EQ(stemmer.Stem(std::u16string(200, 'x'), language),
              std::u16string(russian ? 200 : 30, 'x'));
    EXPECT_EQ(stemmer.Stem(std::u16string(201, 'x'), language), u"unwritten");
  }
}

TEST(Stemmer, ReadsTheLowByteOfAUnit) {
  // The low byte of U+0161 is 0x61, the letter a, so the word is read as "cats".
  EXPECT_EQ(StemmingT().Stem(u"c\u0161ts", kLanguageEnglish), u"cat");
}

TEST(Stemmer, RemovesIseInBritishEnglish) {
  StemmingT stemmer;
  // The endings ise, ises and ise's go, but iser and ised leave "is" behind. "crystallise" first
  // becomes "crystall" and then loses an l as well. "promise" keeps its "is".
  for (const auto& [word, stem] : {CaseT{"organise", "organ"},
                                   {"recognises", "recogn"},
                                   {"modernise's", "modern"},
                                   {"crystallise", "crystal"},
                                   {"promise", "promis"},
                                   {"organiser", "organis"},
                                   {"organised", "organis"},
                                   {"skies", "sky"},
                                   {"news", "news"},
                                   {"is", "is"}}) {
    EXPECT_EQ(stemmer.Stem(word, kLanguageBritishEnglish), stem);
    EXPECT_EQ(stemmer.Stem(word, kLanguageBritishEnglish, kEncodingCodePage850), stem);
  }
  EXPECT_EQ(stemmer.Stem(u"organise", kLanguageBritishEnglish), u"organ");
  EXPECT_EQ(stemmer.Stem("organise", kLanguageEnglish), "organis");
}

TEST(Stemmer, CanBeDrivenThroughItsEnvironment) {
  SN_env* env = english_uk_create_env();
  // One environment serves several words, each set before its stem call. A word of two letters
  // gives 0 and a stemmed one gives 1.
  SN_set_current(env, 2, AsBytes("as"));
  EXPECT_EQ(english_uk_stem(env), 0);
  SN_set_current(env, 4, AsBytes("cats"));
  EXPECT_EQ(english_uk_stem(env), 1);
  // The result has to be read before the environment is closed, and its length is in l.
  EXPECT_EQ(AsText(env->p, env->l), "cat");
  english_uk_close_env(env);
}

TEST(Porter, AppliesTheFirstRuleThatHolds) {
  // clang-format off
  for (const auto& [text, stem] : {
           // "feed" fails the measure for eed, so the rule for ed is tried and leaves "fe". A
           // final ll is measured without itself: "contro" has one vowel-consonant group and keeps
           // both, while "overcontro" has three and the word loses an l.
           CaseT{"caresses", "caress"}, {"ponies", "poni"}, {"caress", "caress"}, {"s", ""}, {"", ""},
           {"feed", "fe"}, {"agreed", "agre"}, {"bled", "bled"}, {"sing", "sing"}, {"ying", "ying"},
           {"conflated", "conflat"}, {"troubled", "troubl"}, {"sized", "size"}, {"Hopping", "hop"},
           {"trekking", "trekk"}, {"filing", "file"}, {"failing", "fail"}, {"toying", "toi"},
           {"happy", "happi"}, {"sky", "sky"}, {"relational", "relat"}, {"rational", "ration"},
           {"vietnamization", "vietnam"}, {"sensibiliti", "sensibl"}, {"hopefulness", "hope"},
           {"electrical", "electr"}, {"formative", "form"}, {"element", "elem"},
           {"adhesion", "adhesion"}, {"adoption", "adopt"}, {"syzygement", "syzyg"}, {"ore", "or"},
           {"rate", "rate"}, {"probate", "probat"}, {"controll", "controll"},
           {"overcontroll", "overcontrol"}}) {
    // clang-format on
    std::vector<char> word(text, text + std::strlen(text) + 1);
    EXPECT_EQ(Stem(word.data()), 1);
    EXPECT_STREQ(word.data(), stem) << text;
  }
}

TEST(Porter, StopsAtAnythingButAnAsciiLetter) {
  // Letters before the stop are already in lower case when the stemmer gives up, and the rest
  // stays as it was. In ASCII, [ comes right after Z, which tests the edge of the letter range.
  for (const auto& [text, left] :
       {CaseT{"DON'Ts", "don'Ts"}, {"CAF\xC9S", "caf\xC9S"}, {"a[", "a["}}) {
    std::string word = text;
    EXPECT_EQ(Stem(word.data()), 0);
    EXPECT_EQ(word, left);
  }
}

TEST(Dependencies, ShowOnlyTheirChosenNames) {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so the test looks at
  // the copy in use and loads no other.
  void* zarn = dlopen("libzarn.so.1", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(zarn, nullptr);
  for (const char* name :
       {"SN_create_env", "find_among_b", "slice_to", "danish_iso_stem", "swedish_msdos_close_env",
        "russian_koi8_r_create_env", "SHA1Transform"}) {
    EXPECT_NE(dlsym(zarn, name), nullptr) << name;
  }
  for (const char* name : {"english_ISO_8859_1_stem", "skip_utf8", "in_grouping_U", "SHA1Pad"}) {
    EXPECT_EQ(dlsym(zarn, name), nullptr) << name;
  }
  // Gives back the reference that dlopen took, even though it loaded nothing.
  dlclose(zarn);
}

TEST(Dependencies, GiveTheHostSha1) {
  SHA1_CTX context;
  uint8_t digest[SHA1_DIGEST_LENGTH];
  SHA1Init(&context);
  SHA1Update(&context, AsBytes("abc"), 3);
  SHA1Final(digest, &context);
  EXPECT_EQ(Hex(AsText(digest, sizeof digest)),
            "A9 99 3E 36 47 06 81 6A BA 3E 25 71 78 50 C2 6C 9C D0 D8 9D");
}

}  // namespace
