#pragma once

#include "text/snowball.h"
#include "text/uruntime.h"
#include "zarn.h"

// Every stemmer is three C functions. `name_create_env` gives an environment, or null for want of
// memory; `name_stem` stems the word that was loaded into it, in place; `name_close_env` frees it.
#define ZARN_DECLARE_STEMMER(name, EnvT)     \
  ZARN_API EnvT* name##_create_env();        \
  ZARN_API void name##_close_env(EnvT* env); \
  ZARN_API int name##_stem(EnvT* env);

// "iso" is ISO-8859-1 and "msdos" is code page 850: danish_iso_stem, danish_msdos_stem ...
#define ZARN_DECLARE_WESTERN(language)         \
  ZARN_DECLARE_STEMMER(language##_iso, SN_env) \
  ZARN_DECLARE_STEMMER(language##_msdos, SN_env)

extern "C" {
ZARN_FOR_WESTERN_LANGUAGES(ZARN_DECLARE_WESTERN)
ZARN_DECLARE_STEMMER(english, SN_env)
ZARN_DECLARE_STEMMER(english_uk, SN_env)  // gives 0 for a word too short to stem, else 1
ZARN_DECLARE_STEMMER(russian_koi8_r, SN_env)
ZARN_DECLARE_STEMMER(russian_unicode, USN_env)
}

#undef ZARN_DECLARE_WESTERN
#undef ZARN_DECLARE_STEMMER
