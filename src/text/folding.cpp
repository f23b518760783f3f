#include "text/folding.h"

#include <array>
#include <climits>
#include <string_view>

namespace {

// Each family is its small base letter, its capital, and then the other letters that fold to them.
// Indexes hold words folded by this table, so even its gaps and oddities have to stay.
// clang-format off
constexpr std::u16string_view kFamilies[] = {
    // Latin
    u"aAÀÁÂÃÄÅàáâãäåĀāĂăĄą", u"bBƀƋ", u"cCÇçĆćĈĉĊċČč", u"dDÐðĎďĐđ", u"eEÈÉÊËèéêëĒēĔĕĖėĘęĚě",
    u"fFƑƒ", u"gGĜĝĞğĠġĢģ", u"hHĤĥĦħ", u"iIÌÍÎÏìíîïĨĩĪīĬĭĮįİ", u"jJ", u"kKĶķĸ", u"lLĹĺĻļĽľĿŀŁł",
    u"mM", u"nNÑñŃńŅņŇňŉŊŋ", u"oOÒÓÔÕÖòóôõö", u"pP", u"qQ", u"rRŔŕŖŗŘř", u"sSŚśŜŝŞşŠš",
    u"tTŢţŤťŦŧ", u"uUÙÚÛÜùúûüŨũŪūŬŭŮůŰűŲų", u"vV", u"wWŴŵ", u"xX", u"yYÝýÿŸ", u"zZŹźŻżŽž",
    u"æÆǢǣ", u"œŒ",
    // Greek
    u"αΑΆά", u"βΒϐ", u"γΓ", u"δΔ", u"εΕΈέ", u"ζΖ", u"ηΗΉή", u"θΘϑ", u"ιΙΊΐΪίϊ", u"κΚϰ", u"λΛ",
    u"μΜ", u"νΝ", u"ξΞ", u"οΟΌό", u"πΠ", u"ρΡϱ", u"σΣϲ", u"τΤ", u"υΥΎΫΰϋύϒϓϔ", u"φΦϕ", u"χΧ",
    u"ψΨ", u"ωΩΏώϖ",
    // Archaic Greek and Coptic
    u"ϛϚ", u"ϝϜ", u"ϟϞ", u"ϡϠ", u"ϣϢ", u"ϥϤ", u"ϧϦ", u"ϩϨ", u"ϫϪ", u"ϭϬ", u"ϯϮ",
};
// clang-format on

constexpr size_t kLastFolded = u'ϲ';

struct FoldingT {
  char16_t lower;
  char16_t upper;
};

constexpr auto kFoldings = [] {
  std::array<FoldingT, kLastFolded + 1> foldings{};
  for (char16_t ch = 0; ch <= kLastFolded; ++ch) foldings[ch] = {ch, ch};
  for (const std::u16string_view family : kFamilies) {
    for (const char16_t letter : family) foldings[letter] = {family[0], family[1]};
  }
  return foldings;
}();

}  // namespace

void NormalizeChar(unsigned short* ch, BooleanT lower) {
  if (*ch <= kLastFolded) *ch = lower == 1 ? kFoldings[*ch].lower : kFoldings[*ch].upper;
}

void InitializeNormalizationTable(unsigned short* table, unsigned long n, BooleanT lower) {
  for (unsigned long ch = 0; ch < n && ch <= USHRT_MAX; ++ch) {
    table[ch] = ch;
    NormalizeChar(&table[ch], lower);
  }
}

void TableNormalizeChar(const unsigned short* table, unsigned short* ch, unsigned long n) {
  if (*ch < n) *ch = table[*ch];
}

BooleanT UIsLatinChar() { return 1; }
