/*
 * Finds the stemmer for a language and encoding, runs it on one word and copies out the stem. Both
 * entry points consult one constant table of libstemmer functions. Unicode words are first
 * narrowed to Latin-1, except Russian ones, which go to the 16-bit stemmer. Environments are kept
 * in the StemmerT and reused from word to word, so calls on one StemmerT must not overlap.
 */
#include "text/stemmer.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <span>

#include "text/languages.h"

namespace {

// libstemmer counts in ints, and some of its stemmers double a word's length on the way.
constexpr unsigned long kMax8BitWordLength = INT_MAX / 4;

// One 8-bit stemmer, and where its environment is kept.
struct AlgorithmT {
  SN_env* (*create)();
  void (*close)(SN_env*);
  int (*stem)(SN_env*);
  // A member pointer names the slot but not its owner, so one constant table serves every
  // StemmerT.
  StemmerTableT::SlotT<SN_env> StemmerTableT::*slot;
};

#define ZARN_ALGORITHM(name, slot) \
  AlgorithmT { name##_create_env, name##_close_env, name##_stem, &StemmerTableT::slot }
// The order follows the encoding numbers. The third entry is left out, so its functions are null,
// which FindAlgorithm takes to mean no stemmer.
#define ZARN_WESTERN(language) \
  { ZARN_ALGORITHM(language##_iso, IsoEnv), ZARN_ALGORITHM(language##_msdos, CodePage850Env) }
#define ZARN_ASCII(name) \
  { ZARN_ALGORITHM(name, CodePage850Env), ZARN_ALGORITHM(name, CodePage850Env) }

// By language and then by encoding, both counted from 1.
constexpr AlgorithmT kAlgorithms[kLanguageSwedish][kEncodingKoi8R] = {
    ZARN_WESTERN(danish),     ZARN_WESTERN(dutch),
    ZARN_ASCII(english),      ZARN_ASCII(english_uk),
    ZARN_WESTERN(french),     ZARN_WESTERN(german),
    ZARN_WESTERN(italian),    ZARN_WESTERN(norwegian),
    ZARN_WESTERN(portuguese), {{}, {}, ZARN_ALGORITHM(russian_koi8_r, IsoEnv)},
    ZARN_WESTERN(spanish),    ZARN_WESTERN(swedish),
};

const AlgorithmT* FindAlgorithm(unsigned long language, unsigned long encoding) {
  if (language < kLanguageDanish || language > kLanguageSwedish) return nullptr;
  if (encoding < kEncodingLatin1 || encoding > kEncodingKoi8R) return nullptr;
  const AlgorithmT& algorithm = kAlgorithms[language - 1][encoding - 1];
  return algorithm.stem ? &algorithm : nullptr;
}

// Writes the stem, cut to length and terminated, or nothing at all when memory runs out.
template <class UnitT>
void Stem8Bit(const AlgorithmT& algorithm, StemmerTableT& table,
              std::span<const unsigned char> word, UnitT* out, unsigned long* outLength) {
  auto& env = table.*algorithm.slot;
  // If creation fails, the slot stays null and the next word tries again.
  if (!env) env = {algorithm.create(), {algorithm.close}};
  if (!env) return;
  if (SN_set_current(env.get(), word.size(), word.data()) < 0 || algorithm.stem(env.get()) < 0) {
    env.reset();
    return;
  }
  *outLength = std::min<int>(env->l, kMaxStemLength);
  *std::copy_n(env->p, *outLength, out) = 0;
}

void StemRussian(StemmerTableT& table, const unsigned short* word, int length, unsigned short* out,
                 unsigned long* outLength) {
  auto& env = table.UnicodeEnv;
  if (!env) env = {russian_unicode_create_env(), {russian_unicode_close_env}};
  if (!env) return;
  // The result cannot show a failure, since a word as long as the last one also gives 0. The
  // length can: if 8 units find no room after a word of 5, l is still 5.
  USN_set_current(env.get(), length, word);
  if (env->l != length) return;  // there was no room for the word
  russian_unicode_stem(env.get());
  *outLength = env->l;
  // The Russian stemmer only deletes units or replaces them one for one, so the stem is no longer
  // than the word. No terminator is written.
  std::copy_n(env->p, env->l, out);
}

}  // namespace

StemmerT::StemmerT() = default;
StemmerT::~StemmerT() = default;

void StemmerT::Stem(unsigned char* out, unsigned long* outLength, const unsigned char* in,
                    unsigned long inLength, unsigned long language, unsigned long encoding) {
  *outLength = 0;
  const AlgorithmT* algorithm = FindAlgorithm(language, encoding);
  if (algorithm && inLength <= kMax8BitWordLength) {
    // A non-null algorithm proves that the language is in range for tables_.
    Stem8Bit(*algorithm, tables_[language], {in, inLength}, out, outLength);
  } else {
    out[0] = 0;
  }
}

void StemmerT::Stem(unsigned short* out, unsigned long* outLength, const unsigned short* in,
                    unsigned long inLength, unsigned long language) {
  // Also keeps the copy below within lowBytes. Here, as for a language with no stemmer, out and
  // outLength stay untouched.
  if (inLength > kMaxUnicodeWordLength) return;
  if (language == kLanguageRussian) {
    StemRussian(tables_[language], in, inLength, out, outLength);
  } else if (const AlgorithmT* algorithm = FindAlgorithm(language, kEncodingLatin1)) {
    unsigned char lowBytes[kMaxUnicodeWordLength];
    // Latin-1 is the first 256 Unicode values, so 0x00E9 becomes 0xE9. A higher unit loses its top
    // byte: 0x0153 becomes 0x53.
    std::copy_n(in, inLength, lowBytes);
    Stem8Bit(*algorithm, tables_[language], {lowBytes, inLength}, out, outLength);
  }
}
