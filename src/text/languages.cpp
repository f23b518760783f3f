// The stemmers that libstemmer does the work for: its own, and those for code page 850.
#include "text/languages.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

namespace {

using RecodingT = std::array<unsigned char, 256>;

struct LetterT {
  char16_t latin1;
  unsigned char codePage850;
};

// Every letter outside ASCII that means something to one of the stemmers.
constexpr LetterT kLetters[] = {
    {u'ü', 0x81}, {u'é', 0x82}, {u'â', 0x83}, {u'ä', 0x84}, {u'à', 0x85}, {u'å', 0x86},
    {u'ç', 0x87}, {u'ê', 0x88}, {u'ë', 0x89}, {u'è', 0x8A}, {u'ï', 0x8B}, {u'î', 0x8C},
    {u'ì', 0x8D}, {u'æ', 0x91}, {u'ô', 0x93}, {u'ö', 0x94}, {u'ò', 0x95}, {u'û', 0x96},
    {u'ù', 0x97}, {u'ø', 0x9B}, {u'á', 0xA0}, {u'í', 0xA1}, {u'ó', 0xA2}, {u'ú', 0xA3},
    {u'ã', 0xC6}, {u'ß', 0xE1}, {u'õ', 0xE4}};

// Made of swaps alone, so that it can be undone, and so that no other byte lands on a letter.
constexpr RecodingT kToLatin1 = [] {
  RecodingT recoding{};
  std::iota(recoding.begin(), recoding.end(), 0);
  for (const auto [latin1, codePage850] : kLetters) {
    std::swap(recoding[codePage850], *std::find(recoding.begin(), recoding.end(), latin1));
  }
  return recoding;
}();

constexpr RecodingT kToCodePage850 = [] {
  RecodingT recoding{};
  for (size_t byte = 0; byte < recoding.size(); ++byte) recoding[kToLatin1[byte]] = byte;
  return recoding;
}();

void Recode(SN_env* env, const RecodingT& recoding) {
  for (unsigned char& byte : std::span(env->p, env->l)) byte = recoding[byte];
}

int StemCodePage850(SN_env* env, int (*stemLatin1)(SN_env*)) {
  Recode(env, kToLatin1);
  const int result = stemLatin1(env);
  if (result >= 0) Recode(env, kToCodePage850);
  return result;
}

}  // namespace

#define ZARN_SHARE_ENVIRONMENT(ours, theirs)                    \
  SN_env* ours##_create_env() { return theirs##_create_env(); } \
  void ours##_close_env(SN_env* env) { theirs##_close_env(env); }

#define ZARN_RENAME_STEMMER(ours, theirs) \
  ZARN_SHARE_ENVIRONMENT(ours, theirs)    \
  int ours##_stem(SN_env* env) { return theirs##_stem(env); }

#define ZARN_DEFINE_WESTERN(language)                             \
  ZARN_RENAME_STEMMER(language##_iso, language##_ISO_8859_1)      \
  ZARN_SHARE_ENVIRONMENT(language##_msdos, language##_ISO_8859_1) \
  int language##_msdos_stem(SN_env* env) { return StemCodePage850(env, language##_iso_stem); }

ZARN_FOR_WESTERN_LANGUAGES(ZARN_DEFINE_WESTERN)
ZARN_RENAME_STEMMER(english, english_ISO_8859_1)
ZARN_RENAME_STEMMER(russian_koi8_r, russian_KOI8_R)
ZARN_SHARE_ENVIRONMENT(english_uk, english_ISO_8859_1)
