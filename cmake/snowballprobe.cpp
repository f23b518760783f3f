// Run at configuration: says what is wrong, and fails, unless the installed libstemmer is the one
// that text/snowball.h describes and that our British English and Russian stemmers agree with.
#include <cstdio>
#include <string_view>

#include "text/snowball.h"

namespace {

bool Holds(const SN_env* env, std::string_view word) {
  return env->l == static_cast<int>(word.size()) &&
         word == std::string_view(reinterpret_cast<const char*>(env->p), env->l);
}

void Load(SN_env* env, std::string_view word) {
  SN_set_current(env, word.size(), reinterpret_cast<const unsigned char*>(word.data()));
}

int Mismatch(const char* what) {
  std::printf("%s", what);
  return 1;
}

}  // namespace

int main() {
  SN_env* english = english_ISO_8859_1_create_env();
  Load(english, "layout");
  if (!Holds(english, "layout")) return Mismatch("its SN_env keeps the word elsewhere");
  english->bra = 1;
  english->ket = 3;
  if (slice_del(english) < 0 || !Holds(english, "lout")) {
    return Mismatch("its SN_env keeps the slice elsewhere");
  }

  // Words whose stems have changed from one release to another.
  constexpr std::string_view kStems[][2] = {
      {"arsenal", "arsenal"}, {"added", "ad"}, {"university", "univers"}, {"emergency", "emerg"}};
  for (const auto& [word, stem] : kStems) {
    Load(english, word);
    english_ISO_8859_1_stem(english);
    if (!Holds(english, stem)) return Mismatch("its English stems differ");
  }

  SN_env* russian = russian_KOI8_R_create_env();
  Load(russian, "\xA3\xD6");  // "ёж"
  russian_KOI8_R_stem(russian);
  if (!Holds(russian, "\xC5\xD6")) return Mismatch("its Russian stems differ");

  english_ISO_8859_1_close_env(english);
  russian_KOI8_R_close_env(russian);
}
