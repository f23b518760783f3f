#pragma once

// What we use of libstemmer's static archive, for which its package has no header. Configuration
// runs cmake/snowballprobe.cpp to hold these declarations against the archive that is installed.

// The languages that have a stemmer for both ISO-8859-1 and code page 850.
#define ZARN_FOR_WESTERN_LANGUAGES(Apply)                                                \
  Apply(danish) Apply(dutch) Apply(french) Apply(german) Apply(italian) Apply(norwegian) \
      Apply(portuguese) Apply(spanish) Apply(swedish)

extern "C" {

// A word being stemmed. Only libstemmer makes these.
struct SN_env {
  unsigned char* p;  // the word, with no terminator
  int c;             // the cursor
  int l;             // the length of the word
  int lb;            // how far back the cursor may go
  int bra;           // the slice is p[bra..ket)
  int ket;
  unsigned char** S;  // the stemmer's own strings and integers
  int* I;
};

// These and the stemmers give a negative result when memory runs out. The word is then lost, and
// the environment is good only for closing.
int SN_set_current(SN_env* env, int length, const unsigned char* word);
int slice_del(SN_env* env);

#define ZARN_DECLARE_SNOWBALL(name)   \
  SN_env* name##_create_env();        \
  void name##_close_env(SN_env* env); \
  int name##_stem(SN_env* env);
#define ZARN_DECLARE_LATIN1(language) ZARN_DECLARE_SNOWBALL(language##_ISO_8859_1)

ZARN_FOR_WESTERN_LANGUAGES(ZARN_DECLARE_LATIN1)
ZARN_DECLARE_LATIN1(english)
ZARN_DECLARE_SNOWBALL(russian_KOI8_R)

#undef ZARN_DECLARE_LATIN1
#undef ZARN_DECLARE_SNOWBALL
}
