/*
 * Draws random records and query trees and writes the trees out as query text. Corpus fills its
 * partitions through Record, which in turn uses Word and Number. Query builds a tree from the top
 * down and ends in Term, and Text and Operands call each other to spell it. All of them draw from
 * one random engine, so an added, dropped or moved draw changes whatever the same seed gives
 * afterwards.
 */
#include "query/generator.h"

namespace model {

CorpusT GeneratorT::Corpus(int mode, const std::vector<uint32_t>& sizes, uint32_t longestRecord,
                           bool deletions) {
  CorpusT corpus;
  corpus.mode = mode;
  // Record numbers run on across partitions and start at 1. With sizes 40 and 1 the only record of
  // the second partition is number 41.
  uint32_t records = 0;
  for (const uint32_t size : sizes) {
    PartitionT& partition = corpus.partitions.emplace_back();
    while (partition.size() < size) {
      // One record in twenty may be four times as long as the others. The last argument allows
      // "note" marks and is true only while the last partition is being filled.
      partition.push_back(Record(Below(20) ? longestRecord : 4 * longestRecord,
                                 corpus.partitions.size() == sizes.size()));
      ++records;
      // Without deletions the second draw is skipped, so the same seed then gives other records as
      // well.
      if (deletions && Below(6) == 0) corpus.deleted.insert(records);
    }
  }
  return corpus;
}

// Short words are the common ones. "note" is a mark as well, though only in the last partition.
std::string GeneratorT::Word() {
  if (Below(40) == 0) return "note";
  std::string word;
  // Four lengths in seven are 1, two are 2 and one is 3. Three letters allow 39 such words, "a"
  // being the likeliest.
  for (int length = OneOf({1, 1, 1, 1, 2, 2, 3}); length > 0; --length) {
    word += OneOf({'a', 'a', 'b', 'c'});
  }
  return word;
}

uint32_t GeneratorT::Number() {
  // Six numbers are drawn and one is taken, so each range has the same chance. The last one gives
  // the three largest 32-bit values, which a plain draw would hardly ever hit.
  return OneOf({Below(6), Below(70), Below(70), Below(5000), Below(UINT32_MAX), ~Below(3)});
}

// Marks fall anywhere, so fields overlap, repeat, are empty and are left open.
RecordT GeneratorT::Record(uint32_t longest, bool notes) {
  RecordT record;
  // Gives at most longest - 1 tokens, so the word added at the end brings the record to `longest`
  // at most. A limit of 0 would divide by zero in Below.
  for (uint32_t length = Below(longest); length > 0; --length) {
    // Of twenty tokens about one is a number, four are marks and fifteen are words.
    const uint32_t kind = Below(20);
    if (kind == 0) {
      record.push_back({TokenT::kNumber, OneOf({"", "size"}), Number()});
    } else if (kind < 5) {
      record.push_back({TokenT::kMark, OneOf({"title", "title", "body", notes ? "note" : "body"})});
    } else {
      record.push_back({TokenT::kWord, Word()});
    }
  }
  // No record is without a word. The + 1 lets the word fall behind the last token too.
  const TokenT word{TokenT::kWord, Word()};
  record.insert(record.begin() + Below(record.size() + 1), word);
  return record;
}

QueryT GeneratorT::WordOrWildcard() {
  // "absent" has letters that Word never combines this way, so no record holds it. The pattern
  // "z*" below is just as empty.
  if (Below(30) == 0) return {.text = "absent"};
  if (Below(6)) return {.text = Word()};
  return {.op = OpT::kWildcard,
          .text = OneOf({"*", "?", "a*", "b*", "*c", "?b", "a?*", "*b*", "c*a", "??a", "z*"})};
}

QueryT GeneratorT::Term() {
  if (Below(8)) return WordOrWildcard();
  // The two ends are drawn independently, so ranges can be reversed. The same goes for the numbers
  // below.
  if (Below(2)) return {.op = OpT::kWordRange, .text = Word(), .lastText = Word()};
  return {.op = OpT::kNumberRange,
          .text = OneOf({"", "size"}),
          .number = Number(),
          .lastNumber = Number()};
}

// A list inside a phrase is a phrase itself, so only one level of operators keeps its meaning.
QueryT GeneratorT::PhraseOperand() {
  return Below(8) ? Term() : QueryT{.op = OpT::kOr, .operands = {Term(), Term()}};
}

QueryT GeneratorT::Query(int depth) {
  // Ends the recursion. Operands are drawn with a depth below the current one, so every path gets
  // here.
  if (depth == 0) return Term();
  QueryT query{.op = OneOf({OpT::kAnd, OpT::kAnd, OpT::kOr, OpT::kNot, OpT::kXor, OpT::kPhrase,
                            OpT::kProximity, OpT::kWindow, OpT::kMember})};
  // A proximity operator takes exactly two operands, the others two to four.
  const uint32_t operands = query.op == OpT::kProximity ? 2 : OneOf({2, 2, 2, 3, 3, 4});
  // A number above 0 makes this a fuzzy AND. With two operands it can be 0 to 3, so it may also
  // ask for more matches than there are operands.
  if (query.op == OpT::kAnd) query.number = Below(2) ? 0 : Below(operands + 2);
  if (query.op == OpT::kProximity || query.op == OpT::kWindow) query.number = Below(7);
  for (uint32_t i = 0; i < operands; ++i) {
    // Behind the first operand a membership query takes only field names. "c" is never drawn as a
    // mark, so it names a field that does not exist.
    if (query.op == OpT::kMember && i > 0) {
      query.operands.push_back({.text = OneOf({"title", "title", "body", "body", "note", "c"})});
    } else {
      query.operands.push_back(query.op == OpT::kPhrase ? PhraseOperand() : Query(Below(depth)));
    }
  }
  return query;
}

std::vector<RankedTermT> GeneratorT::RankedTerms() {
  std::vector<RankedTermT> terms(1 + Below(5));
  for (RankedTermT& term : terms) term = {OneOf({"", "", "", "", "+", "-"}), WordOrWildcard()};
  return terms;
}

std::string GeneratorT::Operands(const QueryT& query, const std::string& separator) {
  // Picks the one operand that will carry the match count of a fuzzy AND. It is drawn for other
  // operators as well, and needs at least one operand.
  const uint32_t fuzzyOperand = Below(query.operands.size());
  std::string text;
  for (uint32_t i = 0; i < query.operands.size(); ++i) {
    const QueryT& operand = query.operands[i];
    // Single terms need no brackets, and phrases and windows bring their own quotes or braces. Any
    // other operator inside an operand is bracketed, or the text could group differently from the
    // tree.
    const bool bare =
        operand.operands.empty() || operand.op == OpT::kPhrase || operand.op == OpT::kWindow;
    const std::string brackets = OneOf({"()", "()", "<>"});
    if (i > 0) text += separator;
    text += bare ? Text(operand) : brackets[0] + Text(operand) + brackets[1];
    // One count is enough for the whole AND. With a count of 2 and the first operand picked, the
    // text is "a:2 & b" or "a:f2 & b".
    if (query.op == OpT::kAnd && query.number > 0 && i == fuzzyOperand) {
      text += OneOf({":", ":f"});
      text += std::to_string(query.number);
    }
  }
  return text;
}

std::string GeneratorT::Text(const QueryT& query) {
  const std::string number = std::to_string(query.number);
  switch (query.op) {
    case OpT::kWord:
    case OpT::kWildcard:
      return query.text;
    case OpT::kWordRange:
      return query.text + " - " + query.lastText;
    case OpT::kNumberRange:
      // For the name "size" and the ends 5 and 70 this gives "#size.5-70#". Without a name the
      // point follows the first # directly.
      return '#' + query.text + '.' + number + '-' + std::to_string(query.lastNumber) + '#';
    case OpT::kAnd:
      // The spelling is drawn once for each operator, so its separators are all alike.
      return Operands(query, OneOf({" & ", " "}));
    case OpT::kOr:
      return Operands(query, OneOf({" | ", "|"}));
    case OpT::kNot:
      return Operands(query, " ! ");
    case OpT::kXor:
      return Operands(query, " ^ ");
    case OpT::kPhrase:
      return '"' + Operands(query, " ") + '"';
    case OpT::kProximity:
      return Operands(query, " w:" + number + ' ');
    case OpT::kWindow:
      return '{' + number + ' ' + Operands(query, " ") + '}';
    case OpT::kMember:
      return Operands(query, OneOf({" M ", " :m "}));
  }
  // Reached only if the operator is none of the cases above.
  return {};
}

}  // namespace model
