#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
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

// What folding needs of UnicodeData.txt: category, decomposition and simple case mappings.
class UnicodeT {
 public:
  UnicodeT() {
    std::ifstream file(ZARN_UNICODE_DATA);
    for (std::string line; std::getline(file, line);) {
      std::vector<std::string> fields;
      std::istringstream in(line);
      for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
      fields.resize(kFields);
      const unsigned long code = std::stoul(fields[0], nullptr, 16);
      if (code > 0xFFFF) break;
      CharacterT& character = characters_[code];
      character.category = fields[2][0];
      std::istringstream decomposition(fields[5]);
      for (std::string part; decomposition >> part;) {
        if (part.starts_with('<')) {
          character.compatibility = true;
        } else {
          character.decomposition.push_back(std::stoul(part, nullptr, 16));
        }
      }
      character.upper = fields[12].empty() ? code : std::stoul(fields[12], nullptr, 16);
      character.lower = fields[13].empty() ? code : std::stoul(fields[13], nullptr, 16);
    }
    EXPECT_GT(characters_.size(), 10000u) << ZARN_UNICODE_DATA;
  }

  // The first character of the full decomposition. A compatibility decomposition, which keeps the
  // meaning but not the look (ϐ is β), counts only when asked for.
  char16_t Base(char16_t ch, bool compatibility) const {
    const CharacterT* character = Find(ch);
    if (!character || character->decomposition.empty()) return ch;
    if (character->compatibility && !compatibility) return ch;
    return Base(character->decomposition[0], compatibility);
  }

  // A letter that decomposes canonically into a letter and marks: an accented letter.
  bool IsAccented(char16_t ch) const {
    const CharacterT* character = Find(ch);
    if (!character || character->category != 'L' || character->compatibility) return false;
    const std::vector<char16_t>& parts = character->decomposition;
    return parts.size() > 1 && Find(parts[0])->category == 'L' &&
           std::all_of(parts.begin() + 1, parts.end(),
                       [&](char16_t part) { return Find(part)->category == 'M'; });
  }

  char16_t Lower(char16_t ch) const { return Find(ch) ? Find(ch)->lower : ch; }
  char16_t Upper(char16_t ch) const { return Find(ch) ? Find(ch)->upper : ch; }

 private:
  static constexpr size_t kFields = 15;

  struct CharacterT {
    char category = 0;  // L for letters, M for marks
    bool compatibility = false;
    std::vector<char16_t> decomposition;
    char16_t upper = 0;
    char16_t lower = 0;
  };

  const CharacterT* Find(char16_t ch) const {
    const auto found = characters_.find(ch);
    return found == characters_.end() ? nullptr : &found->second;
  }

  std::map<char16_t, CharacterT> characters_;
};

std::string Code(char16_t ch) {
  char code[sizeof "U+FFFF"];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  return code;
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

// Unicode is the independent witness of which base letter each letter belongs to: its full
// decomposition starts with it. The few letters that the table places otherwise are named here.
TEST(Folding, FollowsTheDecompositionsOfUnicode) {
  constexpr int kLastFolded = 0x03F2, kExtendedB = 0x0180, kAfterExtendedB = 0x0250;
  const UnicodeT unicode;
  struct OwnBaseT {
    std::u16string_view letters;
    char16_t base;
  };
  // Letters with a stroke, bar or hook, eth, kra and eng have no decomposition, and ŉ is ʼn. The pi
  // symbol ϖ, written like an ω, goes to ω although Unicode makes it a π; the lunate sigma ϲ goes
  // to σ although Unicode makes it the final sigma, which the table leaves as it is.
  std::map<char16_t, char16_t> ownBases;
  for (const auto [letters, base] :
       {OwnBaseT{u"ÐðĐđ", u'd'}, OwnBaseT{u"Ħħ", u'h'}, OwnBaseT{u"ĸ", u'k'}, OwnBaseT{u"Łł", u'l'},
        OwnBaseT{u"ŉŊŋ", u'n'}, OwnBaseT{u"Ŧŧ", u't'}, OwnBaseT{u"ƀƋ", u'b'}, OwnBaseT{u"Ƒƒ", u'f'},
        OwnBaseT{u"ϖ", u'ω'}, OwnBaseT{u"ϲ", u'σ'}}) {
    for (const char16_t letter : letters) ownBases[letter] = base;
  }

  std::string wrong;
  std::u16string unfolded;
  for (int ch = 0; ch <= 0xFFFF; ++ch) {
    const unsigned short lower = Fold(ch, 1), upper = Fold(ch, 0);
    if (lower != ch || upper != ch) {
      // The symbol forms ϐ ϑ ϒ ϕ ϰ ϱ and Ŀ ŀ fold as their compatibility decompositions say.
      const auto own = ownBases.find(ch);
      const char16_t base = own != ownBases.end() ? own->second : unicode.Base(ch, true);
      if (lower != unicode.Lower(base) || upper != unicode.Upper(base)) {
        wrong += Code(ch) + " to " + Code(lower) + "/" + Code(upper) + ", not " +
                 Code(unicode.Lower(base)) + "/" + Code(unicode.Upper(base)) + "; ";
      }
    } else if (ch <= kLastFolded && !(kExtendedB <= ch && ch < kAfterExtendedB) &&
               unicode.IsAccented(ch)) {
      unfolded += ch;
    }
  }
  EXPECT_EQ(wrong, "");
  // Of the letters with accents, the table takes only a few of Latin Extended-B, and these.
  EXPECT_EQ(unfolded, u"ĴĵŌōŎŏŐőŶŷ");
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
