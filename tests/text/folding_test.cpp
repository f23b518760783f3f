#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "zarn.h"

namespace {

unsigned short Fold(unsigned short ch, BooleanT lower) {
  ucNormalizeChar(&ch, lower);
  return ch;
}

std::u16string Fold(std::u16string text, BooleanT lower) {
  for (char16_t& ch : text) ch = Fold(ch, lower);
  return text;
}

TEST(Folding, GivesTheBaseLetterInTheCaseAskedFor) {
  const std::u16string text = u"AzéŘŒǣƋϱϖϲΰϮ";
  EXPECT_EQ(Fold(text, 1), u"azerœæbρωσυϯ");
  EXPECT_EQ(Fold(text, 0), u"AZERŒÆBΡΩΣΥϮ");
  EXPECT_EQ(Fold(text, 2), Fold(text, 0));

  const std::u16string others = u"@[ßøÞıĴōŷςϳЖ\uFFFF";
  EXPECT_EQ(Fold(others, 1), others);
  EXPECT_EQ(Fold(others, 0), others);
}

TEST(Folding, KnowsItsLettersAndIsDoneInOneStep) {
  int letters = 0;
  std::set<unsigned short> bases;
  for (int ch = 0; ch <= 0xFFFF; ++ch) {
    const unsigned short lower = Fold(ch, 1), upper = Fold(ch, 0);
    ASSERT_EQ(Fold(upper, 1), lower) << ch;
    ASSERT_EQ(Fold(lower, 0), upper) << ch;
    if (lower == upper) continue;
    ++letters;
    bases.insert(lower);
  }
  EXPECT_EQ(letters, 329);
  EXPECT_EQ(bases.size(), 63u);
}

TEST(Folding, GoesByATableAsFarAsItReaches) {
  for (const int size : {0, 256, 0x10000}) {
    std::vector<unsigned short> table(size);
    ucInitializeNormalizationTable(table.data(), size, 1);
    for (int ch = 0; ch <= 0xFFFF; ++ch) {
      unsigned short folded = ch;
      ucTableNormalizeChar(table.data(), &folded, size);
      ASSERT_EQ(folded, ch < size ? Fold(ch, 1) : ch);
    }
  }
}

}  // namespace
