#pragma once

#include <array>
#include <memory>

#include "text/snowball.h"
#include "text/uruntime.h"
#include "zarn.h"

// The environments of one language, each made for the first word that needs it.
struct StemmerTableT {
  template <class EnvT>
  struct CloseT {
    void (*close)(EnvT*);
    void operator()(EnvT* env) const { close(env); }
  };
  template <class EnvT>
  using SlotT = std::unique_ptr<EnvT, CloseT<EnvT>>;

  SlotT<SN_env> CodePage850Env;  // English has this one alone, for both of its encodings
  SlotT<SN_env> IsoEnv;          // KOI8-R for Russian
  SlotT<USN_env> UnicodeEnv;     // Russian only
};

// The way in to every stemmer. ftStem8BitWord and ftStemUnicodeWord give the contracts.
class ZARN_API StemmerT {
 public:
  StemmerT();
  ~StemmerT();

  void Stem(unsigned char* out, unsigned long* outLength, const unsigned char* in,
            unsigned long inLength, unsigned long language, unsigned long encoding);
  void Stem(unsigned short* out, unsigned long* outLength, const unsigned short* in,
            unsigned long inLength, unsigned long language);

 private:
  std::array<StemmerTableT, kLanguageSwedish + 1> tables_;  // by language
};
