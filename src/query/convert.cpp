/*
 * Rewrites a query in two separate passes. The first replaces operator words in place and squeezes
 * blanks; the second copies to another buffer, spelling words in hex and leaving operators and
 * their numbers readable. The second keeps one flag, whether it is inside a word, which decides
 * when a new 0x prefix is due.
 */
#include "query/convert.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "query/hex.h"
#include "storage/bytes.h"

namespace {

// Two digits keep "w:99" as short as "NEAR", which is what lets the query be rewritten in place.
constexpr unsigned long kMaxNear = 99;
constexpr std::string_view kNear = "NEAR";
constexpr std::string_view kWithin = "w:";
constexpr std::string_view kLongWithin = "W/";

constexpr std::string_view kDelimiters = " \n\r\t&|!^():;\"-><+{}";
constexpr std::string_view kOperatorLetters = "MNU";
constexpr std::string_view kOperatorLetterNeighbours = "() \n\t<>";

// The short form of a word that has a blank on each side.
std::string_view ShortForm(std::string_view word, std::string_view near) {
  if (word == "AND") return "&";
  if (word == "OR") return "|";
  if (word == "NOT") return "!";
  return word == kNear ? near : word;
}

// One pass over a query in the short form.
class HexWriterT {
 public:
  HexWriterT(const unsigned char* source, unsigned char* destination)
      : source_(source), in_(source), out_(destination) {}

  void Convert() {
    while (*in_) {
      // The window and number steps do not restart the loop, so the tests below apply to whatever
      // byte they stopped at.
      if (*in_ == '{') WindowStart();
      if (*in_ == '#' && !inWord_) NumberTerm();
      if (AtOperatorLetter()) {
        Copy();
        continue;
      }
      if (*in_ == ';' || AtWithin()) Within();
      // The steps above can reach the terminator. Without this check it would be coded as a word
      // character, and reading would go on past the end.
      if (!*in_) break;
      if (IsOneOf(*in_, kDelimiters) || AtWithin()) {
        Delimiter();
      } else {
        WordCharacter();
      }
    }
    Put('\0');
  }

 private:
  // "w:" is the proximity operator even inside a word, and ";:" is another way to write it.
  bool AtWithin() const { return (in_[0] == 'w' || in_[0] == ';') && in_[1] == ':'; }

  // The test for the first byte comes before the look back at in_[-1], which would otherwise read
  // ahead of the query.
  bool AtOperatorLetter() const {
    return in_ != source_ && !inWord_ && IsOneOf(in_[0], kOperatorLetters) &&
           IsOneOf(in_[-1], kOperatorLetterNeighbours) &&
           (!in_[1] || IsOneOf(in_[1], kOperatorLetterNeighbours));
  }

  void WindowStart() {
    Delimiter();
    Put(' ');
    while (IsBlank(*in_)) ++in_;
    if (IsDecimalDigit(in_[0]) && in_[1] != 'x') CopyWhile(IsDecimalDigit);
  }

  void NumberTerm() {
    Copy();
    // A term such as #ab.5# has its name coded and the rest copied, giving #0x6162.5#.
    if (in_[0] && in_[0] != '.' && !IsDecimalDigit(in_[1])) FieldName();
    CopyWhile([](unsigned char c) { return c && c != '#'; });
    if (*in_) Copy();
  }

  void FieldName() {
    PutHexPrefix();
    while (in_[0] && in_[0] != '#' && !(in_[0] == '.' && IsDecimalDigit(in_[1]))) CopyAsHex();
    if (!*in_) Put('#');
  }

  void Within() {
    Copy();
    if (*in_ == ':') Copy();
    CopyWhile(IsBlank);
    CopyWhile(IsDecimalDigit);
  }

  void Delimiter() {
    // Noted before Copy moves on. After a colon, one letter and the digits behind it stay
    // readable, so fox:a5 becomes 0x666f78:a5.
    const bool parameter = *in_ == ':';
    inWord_ = false;
    Copy();
    if (!parameter) return;
    if (std::isalpha(*in_) && !AtWithin()) Copy();
    CopyWhile(IsDecimalDigit);
  }

  void WordCharacter() {
    const bool escaped = *in_ == '\\';
    // The backslash is dropped and the byte after it is coded even if it is a wildcard or a
    // delimiter: a\*b gives 0x612a62. A backslash at the very end vanishes.
    if (escaped && !*++in_) return;
    if (!inWord_) PutHexPrefix();
    inWord_ = true;
    if (!escaped && IsWildcard(*in_)) return Copy();
    CopyAsHex();
  }

  void Put(unsigned char c) { *out_++ = c; }

  void PutHexPrefix() {
    Put('0');
    Put('x');
  }

  void Copy() {
    Put(AtWithin() ? 'w' : *in_);
    ++in_;
  }

  template <class Predicate>
  void CopyWhile(Predicate wanted) {
    while (wanted(*in_)) Copy();
  }

  void CopyAsHex() {
    ctohex(*in_++, out_);
    out_ += 2;
  }

  const unsigned char* const source_;
  const unsigned char* in_;
  unsigned char* out_;
  bool inWord_ = false;
};

}  // namespace

void LongQueryToShortQuery(unsigned char* query, unsigned long near) {
  char nearText[kNear.size()];
  char* const digits = nearText + kWithin.copy(nearText, kWithin.size());
  // The buffer has room for two digits after "w:", so a distance of 250 is written as w:99.
  const std::string_view nearOperator(
      nearText, std::to_chars(digits, std::end(nearText), std::min(near, kMaxNear)).ptr);

  unsigned char* out = query;
  for (unsigned char* in = query; *in;) {
    if (IsBlank(*in)) {
      while (IsBlank(*in)) ++in;
      *out++ = ' ';
      continue;
    }
    unsigned char* const start = in;
    while (*in && !IsBlank(*in)) ++in;
    std::string_view word = AsText(start, in - start);
    // The word at the very start is never an operator. A last word with no blank after it keeps
    // its spelling too, except that W/5 still becomes w:5.
    if (start != query) {
      if (word.starts_with(kLongWithin) && IsDecimalDigit(start[kLongWithin.size()])) {
        std::ranges::copy(kWithin, start);
      }
      if (*in) word = ShortForm(word, nearOperator);
    }
    // Source and target may overlap, hence memmove. No replacement is longer than its word, so the
    // output never overtakes the input.
    std::memmove(out, word.data(), word.size());
    out += word.size();
  }
  *out = '\0';
}

void QueryConvert(const unsigned char* source, unsigned char* destination) {
  HexWriterT(source, destination).Convert();
}
