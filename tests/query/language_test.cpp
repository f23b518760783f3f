/*
 * Checks the query language from two sides: which records a well-formed query finds, and which
 * code a malformed or oversized one returns. The fixture builds one small index whose first
 * fifteen records form a truth table over four words, with a sixteenth for fields, numbers and
 * distances. Plainly written queries go through the index helper, while Run hands hex text
 * straight to ftProcessQuery, as a boolean or a ranked query. The size limits are tried from both
 * sides, and random runs of tokens need only give an answer or one of the listed codes.
 */
#include <random>

#include "support/testindex.h"

namespace {

std::string Repeat(const std::string& text, size_t times) {
  std::string repeated;
  while (times-- > 0) repeated += text;
  return repeated;
}

// Record n holds those of a, b, c and d whose bits are set in n, so a result is a truth table.
class Language : public testing::Test {
 protected:
  Language() {
    TestRecordsT records;
    // Starting at 1 keeps the record number equal to the bits, as records are numbered from 1.
    // Record 5 has bits 0 and 2 set and so holds a and c.
    for (int bits = 1; bits < 16; ++bits) {
      std::string text;
      for (int word = 0; word < 4; ++word) {
        if (bits >> word & 1) text += {static_cast<char>('a' + word), ' '};
      }
      records.emplace_back(text);
    }
    // This becomes record 16. It has none of the words a to d, so it stays out of the truth table.
    records.emplace_back("<f x y f> z <g x g> <f z f> #n=0 #n=4294967295 #=12");
    index_.Add(records);
  }

  // The text ends where its memory does, so that the sanitizers see any step beyond its NUL.
  long Run(const std::string& hex, bool ranked = false, RecordListT* records = nullptr) {
    const std::vector<unsigned char> text(hex.c_str(), hex.c_str() + hex.size() + 1);
    long status;
    // Exactly one of the two text arguments is set, and which one decides between a ranked and a
    // boolean query.
    const TestVectorT result(ftProcessQuery(index_, ranked ? text.data() : nullptr,
                                            ranked ? nullptr : text.data(), &status));
    // A failing status must come without a result. A status of 0 or more may come with or without
    // one.
    EXPECT_TRUE(status >= 0 || !result) << hex;
    if (records) *records = RecordsOf(HitsOf(result.get()));
    return status;
  }

  // Must stay above index_, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  ScratchT scratch_;
  TestIndexT index_{scratch_};
};

// Each query must hit what its bracketed meaning hits and differ from a near miss. The near miss
// proves that these records can tell the two readings apart: for a & b | c, record 4 holds only c,
// so it is in (a & b) | c but not in a & (b | c).
TEST_F(Language, OperatorsBindAsTheParenthesesShow) {
  struct CaseT {
    const char *query, *meaning, *notMeaning;
  };
  // A chain of ^ is one operator that wants exactly one of its operands. Record 7 holds a, b and
  // c, so a ^ b ^ c leaves it out, while (a ^ b) ^ c takes it, because the bracket fails there and
  // c holds.
  const CaseT cases[] = {
      {"a & b | c", "(a & b) | c", "a & (b | c)"},
      {"a | b & c", "a | (b & c)", "(a | b) & c"},
      {"a b | c d", "(a & b) | (c & d)", "a & (b | c) & d"},
      {"a ! b c", "(a ! b) & c", "a ! (b & c)"},
      {"a | b ! c", "a | (b ! c)", "(a | b) ! c"},
      {"a ^ b | c", "(a ^ b) | c", "a ^ (b | c)"},
      {"a ! b ! c", "(a ! b) ! c", "a ! b"},
      {"a ^ b ^ c", "(a ! b ! c) | (b ! a ! c) | (c ! a ! b)", "(a ^ b) ^ c"},
      // An operator is compared only with the one just before it.
      {"a ^ b & c | d", "a ^ ((b & c) | d)", "(a ^ (b & c)) | d"},
      {"a & b ! c | d", "a & ((b ! c) | d)", "(a & (b ! c)) | d"},
      {"a w:2 c w:1 b", "(a w:2 c) w:1 b", "a w:1 (c w:1 b)"},
      {"a w:1 c d", "(a w:1 c) & d", "a w:1 (c | d)"},
      {"a (b | c) <d>", "a & (b | c) & d", "(a & b) | (c & d)"},
      {"(a)(b}", "a & b", "a"},
      {"a () ( ) b", "a & b", "a"},
      {"a \"b d\" c*", "a & (\"b d\") & c", "a & b & c & d"},
      {"{1 a c} d", "({1 a c}) & d", "{1 a c d}"},
      {"{0 a c}:w1", "{1 a c}", "{0 a c}"},
      {"\"a (b c) d\"", "\"a b c d\"", "\"a b d\""},
      {"a:1 b c", "(a b) | (a c) | (b c)", "a b c"},
      {"(a b):1 c", "(a b) | c", "a b c:1"},
      {"c - a d", "(a | b | c) & d", "a | b | c | d"},
      {"x z M f", "(x & z) M f", "x & (z M f)"},
      {"((x z)) M f", "(x | z) M f", "(x z) M f"},
      {"z | x M g", "z | (x M g)", "(z | x) M g"},
      {"x M f M g", "(x M f) M g", "x M f"},
  };
  for (const auto& [query, meaning, notMeaning] : cases) {
    EXPECT_EQ(index_.Hits(query), index_.Hits(meaning)) << query;
    EXPECT_NE(index_.Hits(query), index_.Hits(notMeaning)) << query;
  }
}

TEST_F(Language, EveryWayToWriteATermIsRead) {
  // The oversized numbers are picked so that wrapping would change the answer. 4294967308 is 2^32
  // + 12 and 18446744073709551628 is 2^64 + 12, and both would find the 12 in record 16 if they
  // wrapped. The forty nines, as the upper end of a range, must still reach 4294967295.
  const std::pair<std::string, RecordListT> cases[] = {
      {"\t0X61\r\n0x62&0x63&0x64 ", {15}},
      {"0x7A", {16}},
      {"0x78 m 0x66", {16}},
      {"0x78:  M 0x67", {16}},
      {"0x78 W: 1 0x79", {16}},
      {"0x78 0x61 0x79: f 1", {16}},
      {"0xStop | 0x78", {16}},
      {"0xSTOP 0x78", {}},
      {"0x", {}},
      {"0x2a", {}},
      {"0x" + Repeat("61", 99), {}},
      {"#12#", {16}},
      {"# .13 - 11#", {16}},
      {"#.12", {16}},
      {"#0x6e.0#", {16}},
      {"#0x6e.12#", {}},
      {"#0x6e.1-4294967294#", {}},
      // Numbers do not wrap.
      {"#0x6e.4294967296#", {}},
      {"#.4294967308#", {}},
      {"#.18446744073709551628#", {}},
      {"#0x6e.1-" + Repeat("9", 40) + "#", {16}},
      {"0x79 w:4294967296 0x7a", {16}},
      {"{18446744073709551616 0x79 0x7a}", {16}},
      {"0x79 0x71:4294967296", {16}},
  };
  for (const auto& [hex, expected] : cases) {
    RecordListT records;
    // Where no records are expected, only the status tells an empty answer from a failure.
    EXPECT_GE(Run(hex, false, &records), kOk) << hex;
    EXPECT_EQ(records, expected) << hex;
  }
}

TEST_F(Language, MalformedQueriesGiveTheirCodes) {
  // The test above accepts a term of 99 characters, so the star makes this one too long as its
  // hundredth.
  const std::string tooLong = "0x" + Repeat("61", 99) + "*";
  // The code can depend on what surrounds a token: 0xStop alone is refused here, though 0xStop |
  // 0x78 is accepted above.
  const std::pair<long, std::vector<std::string>> cases[] = {
      {kTermNotHex,
       {"a", "0", "07", "0 x41", "0x6x", "0x61X62", "0x616", "0xStop", "0xStopper", "+0x61", "*",
        "0x61 N 0x62", "0x61;", "\xE9", "{ 0x61 0x62}"}},
      {kBadParameter,
       {"0x61:", "0x61:x", "0x61:fw3", "0x61 w", "0x61 w :5 0x62", "0x61 w:", "0x61 w:x", "0x61 -",
        "0x61 - &"}},
      {kBadQuery,
       {"! 0x61", "0x61 &", "0x61 | | 0x62", "0x61 ^", "0x61 m", "m 0x66", "0x61 w:3", "\" \"",
        "(( ))", "(0x61 |) 0x62", "{3}"}},
      {kMismatchedQuotes, {"\"0x61", "\"0x61\" \"0x62"}},
      {kMismatchedParens, {"0x61)", ">", "(0x61))", "0x61} (0x62"}},
      {kExtraLeftParen, {"(0x61", "<", "{3 0x61", "\"0x61 (0x62"}},
      {kTermTooLong, {tooLong, "0x61 | " + tooLong, "0x61 - " + tooLong, "#" + Repeat("1", 300)}},
  };
  for (const auto& [code, queries] : cases) {
    for (const std::string& hex : queries) EXPECT_EQ(Run(hex), code) << hex;
  }
  // Ranked queries have signs but no operators, so 0x61 & 0x62, a fine boolean query, fails here
  // on the &.
  for (const char* hex : {"abc", "0x616", "0x61x62", "0xStop", "0x61 & 0x62", "+", "-+0x61"}) {
    EXPECT_EQ(Run(hex, true), kTermNotHex) << hex;
  }
  EXPECT_EQ(Run("0x61 " + tooLong, true), kTermTooLong);
  // After all these failures the same index must still answer, with the one record that holds all
  // four words.
  EXPECT_EQ(index_.Records("a b c d"), RecordListT{15});
}

TEST_F(Language, RankedTermsMayBeSignedAndSpaced) {
  // The last case requires three words and rejects a fourth. Records 7 and 15 hold the three, and
  // 15 drops out for holding the fourth, so in +- the minus decides.
  const std::pair<const char*, RecordListT> cases[] = {
      {" \t", {}},
      {"-0x61", {}},
      {"0xStop 0x78", {16}},
      {"+ 0x61\t+0X62+0x63 +-0x64", {7}},
  };
  for (const auto& [hex, expected] : cases) {
    RecordListT records;
    EXPECT_GE(Run(hex, true, &records), kOk) << hex;
    EXPECT_EQ(records, expected) << hex;
  }
}

TEST_F(Language, HugeQueriesAreAnsweredInFullOrRefused) {
  const auto nested = [](size_t depth) { return Repeat("(", depth) + "x" + Repeat(")", depth); };
  // The limit is 2048 operands for one operator, not 2048 words: the third query has 2049 words,
  // but its bracket counts as one operand. In the chain of | only the last word is in the index,
  // so losing it would empty the answer.
  for (const std::string& query : {nested(400), Repeat("q | ", 2047) + "x", Repeat("x ", 2048),
                                   "(x | a)" + Repeat(" ! q", 2046) + " ! a",
                                   "x" + Repeat(" w:9 y", 400), Repeat("() ", 100000) + "x"}) {
    EXPECT_EQ(index_.Records(query), RecordListT{16}) << query.substr(0, 30);
  }
  // The chains of 2049 operands go just one past the limit. The nested queries go far past what is
  // accepted above and do not pin down the exact depth allowed.
  for (const std::string& query :
       {nested(100000), Repeat("q | ", 2048) + "x", Repeat("x ", 2049), "x" + Repeat(" ! q", 2048),
        "x" + Repeat(" M f", 2048), '"' + Repeat("x ", 2049) + '"',
        '"' + Repeat("(x x x) ", 700) + '"', "x" + Repeat(" w:9 y", 20000),
        "x" + Repeat(" | x & x ! x", 20000), Repeat("{1 ", 20000) + "x" + Repeat("}", 20000)}) {
    EXPECT_EQ(index_.QueryStatus(query), kBadQuery) << query.substr(0, 30);
  }
  // A ranked query has a lower limit: 2047 terms pass and 2048 are refused.
  EXPECT_EQ(RecordsOf(index_.Ranked(Repeat("q ", 2046) + "x")), RecordListT{16});
  EXPECT_EQ(Run(Repeat("0x78 ", 2048), true), kBadQuery);
  EXPECT_EQ(Run("0x" + Repeat("61", 100000)), kTermTooLong);
  // Either an empty answer or an error code will do here, as long as the call returns.
  EXPECT_LE(Run("#0x" + Repeat("2a", 95) + ".1-4000000000#"), kOk);
}

TEST_F(Language, AnyRunOfTokensGetsAnAnswerOrACode) {
  const char* const tokens[] = {"0x61", "0x62 ", " 0x78", "0x66", "0x*", "#12#", "#",  "(", ")",
                                "(",    ")",     "{2 ",   "}",    "\"",  "\"",   "&",  "|", "!",
                                "^",    "-",     " m ",   "w:1 ", ":1 ", ":w2 ", " 7 "};
  // kTermTooLong is left out because eight tokens of at most five characters cannot make a term
  // that long.
  const long codes[] = {kBadParameter,     kBadQuery,       kMismatchedQuotes,
                        kMismatchedParens, kExtraLeftParen, kTermNotHex};
  std::mt19937 random(1);
  for (int round = 0; round < 30000; ++round) {
    std::string hex;
    for (int length = random() % 9; length > 0; --length) {
      // One time in three the choice is limited to the first three tokens, which are plain words,
      // so that more of the queries are well formed.
      hex += tokens[random() % (random() % 3 ? std::size(tokens) : 3)];
    }
    const long status = Run(hex, round % 16 == 0);
    ASSERT_TRUE(status >= 0 || std::ranges::count(codes, status)) << hex << " gave " << status;
  }
}

}  // namespace
