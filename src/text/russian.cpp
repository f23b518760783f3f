// The Snowball algorithm for Russian, over UTF-16. The tests keep it equal to the KOI8-R stemmer.
#include <algorithm>
#include <climits>

#include "text/endings.h"
#include "text/languages.h"

namespace {

// The environment's integers: where RV starts, after the first vowel, and where R2 does.
enum { kRV, kR2, kIntegerCount };

// What an ending needs in order to be removed.
enum { kNothing = 1, kAfterAOrYa, kAfterN, kInR2, kSuperlative };

// clang-format off
constexpr EndingT kGerunds[] = {
    {u"в", kAfterAOrYa}, {u"вши", kAfterAOrYa}, {u"вшись", kAfterAOrYa},
    u"ив", u"ивши", u"ившись", u"ыв", u"ывши", u"ывшись"};
constexpr EndingT kReflexives[] = {u"ся", u"сь"};
constexpr EndingT kAdjectives[] = {
    u"ее", u"ие", u"ые", u"ое", u"ими", u"ыми", u"ей", u"ий", u"ый", u"ой", u"ем", u"им", u"ым",
    u"ом", u"его", u"ого", u"ему", u"ому", u"их", u"ых", u"ую", u"юю", u"ая", u"яя", u"ою", u"ею"};
constexpr EndingT kParticiples[] = {
    {u"ем", kAfterAOrYa}, {u"нн", kAfterAOrYa}, {u"вш", kAfterAOrYa}, {u"ющ", kAfterAOrYa},
    {u"щ", kAfterAOrYa}, u"ивш", u"ывш", u"ующ"};
constexpr EndingT kVerbs[] = {
    {u"ла", kAfterAOrYa}, {u"на", kAfterAOrYa}, {u"ете", kAfterAOrYa}, {u"йте", kAfterAOrYa},
    {u"ли", kAfterAOrYa}, {u"й", kAfterAOrYa}, {u"л", kAfterAOrYa}, {u"ем", kAfterAOrYa},
    {u"н", kAfterAOrYa}, {u"ло", kAfterAOrYa}, {u"но", kAfterAOrYa}, {u"ет", kAfterAOrYa},
    {u"ют", kAfterAOrYa}, {u"ны", kAfterAOrYa}, {u"ть", kAfterAOrYa}, {u"ешь", kAfterAOrYa},
    {u"нно", kAfterAOrYa},
    u"ила", u"ыла", u"ена", u"ейте", u"уйте", u"ите", u"или", u"ыли", u"ей", u"уй", u"ил", u"ыл",
    u"им", u"ым", u"ен", u"ило", u"ыло", u"ено", u"ят", u"ует", u"уют", u"ит", u"ыт", u"ены",
    u"ить", u"ыть", u"ишь", u"ую", u"ю"};
constexpr EndingT kNouns[] = {
    u"а", u"ев", u"ов", u"ие", u"ье", u"е", u"иями", u"ями", u"ами", u"еи", u"ии", u"и", u"ией",
    u"ей", u"ой", u"ий", u"й", u"иям", u"ям", u"ием", u"ем", u"ам", u"ом", u"о", u"у", u"ах",
    u"иях", u"ях", u"ы", u"ь", u"ию", u"ью", u"ю", u"ия", u"ья", u"я"};
constexpr EndingT kFinalI[] = {u"и"};
constexpr EndingT kDerivations[] = {{u"ост", kInR2}, {u"ость", kInR2}};
constexpr EndingT kRemnants[] = {
    {u"ейш", kSuperlative}, {u"ейше", kSuperlative}, {u"н", kAfterN}, u"ь"};
constexpr EndingT kDoubleN[] = {{u"н", kAfterN}};
// clang-format on

constexpr int kFirstVowel = u'а';
constexpr int kLastVowel = u'я';
constexpr auto kVowels = [] {
  std::array<unsigned char, (kLastVowel - kFirstVowel) / CHAR_BIT + 1> bitmap{};
  for (const char16_t vowel : std::u16string_view(u"аеиоуыэюя")) {
    bitmap[(vowel - kFirstVowel) / CHAR_BIT] |= 1 << (vowel - kFirstVowel) % CHAR_BIT;
  }
  return bitmap;
}();

// Moves the cursor past the next letter that passes the test, or else to the end of the word.
void GoPast(USN_env* env, decltype(uin_grouping) test) {
  while (env->c < env->l && !test(env, kVowels.data(), kFirstVowel, kLastVowel)) ++env->c;
}

void MarkRegions(USN_env* env) {
  GoPast(env, uin_grouping);
  env->I[kRV] = env->c;
  GoPast(env, uout_grouping);
  GoPast(env, uin_grouping);
  GoPast(env, uout_grouping);
  env->I[kR2] = env->c;
}

bool Follows(USN_env* env, unsigned short letter) { return ueq_s_b(env, 1, &letter); }

// With the cursor at the start of an ending.
bool MayRemove(USN_env* env, int need) {
  if (need == kAfterAOrYa) return Follows(env, u'а') || Follows(env, u'я');
  if (need == kAfterN) return Follows(env, u'н');
  if (need == kInR2) return env->c >= env->I[kR2];
  return true;
}

// Removes the longest of the endings that the word has, if its need is met. Returns that, or 0.
template <const auto& kEndings>
int Remove(USN_env* env) {
  static constexpr auto kTable = BackwardTable(kEndings);
  env->c = env->ket = env->l;
  const int need = ufind_among_b(env, kTable.data(), kTable.size());
  env->bra = env->c;
  if (need == 0 || !MayRemove(env, need)) return 0;
  uslice_del(env);
  return need;
}

void RemoveInflection(USN_env* env) {
  if (Remove<kGerunds>(env)) return;
  Remove<kReflexives>(env);
  if (Remove<kAdjectives>(env)) {
    Remove<kParticiples>(env);
  } else if (!Remove<kVerbs>(env)) {
    Remove<kNouns>(env);
  }
}

}  // namespace

USN_env* russian_unicode_create_env() { return USN_create_env(0, kIntegerCount, 0); }

void russian_unicode_close_env(USN_env* env) { USN_close_env(env); }

int russian_unicode_stem(USN_env* env) {
  std::replace(env->p, env->p + env->l, u'ё', u'е');
  env->c = 0;
  MarkRegions(env);

  env->lb = env->I[kRV];
  RemoveInflection(env);
  Remove<kFinalI>(env);
  Remove<kDerivations>(env);
  if (Remove<kRemnants>(env) == kSuperlative) Remove<kDoubleN>(env);
  env->c = env->lb = 0;
  return 1;
}
