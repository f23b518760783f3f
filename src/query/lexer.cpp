// Cutting a Boolean query into tokens.
#include <cstring>

#include "query/hex.h"
#include "query/state.h"

namespace {

constexpr char kOperatorCharacters[] = "!\"&()-<>^{|}";

// Also passes parentheses that hold nothing, which a host leaves behind when it removes words.
const unsigned char* SkipNothing(const unsigned char* text) {
  // Each round passes one empty pair, so "( ) () x" stops at the x. In "(())" the outer pair holds
  // something, and nothing is passed.
  for (text = SkipBlanks(text); *text == '(' && *SkipBlanks(text + 1) == ')';) {
    text = SkipBlanks(SkipBlanks(text + 1) + 1);
  }
  return text;
}

// Steps over a letter, in either case, if it comes next.
bool Accept(const unsigned char*& text, char lowerCase) {
  constexpr int kCaseBit = 'a' - 'A';
  // Setting the case bit turns 'W' (0x57) into 'w' (0x77), so the letter asked for must be lower
  // case.
  if ((*text | kCaseBit) != lowerCase) return false;
  ++text;
  return true;
}

// Each reader takes the token that `text` stands in, and gives its code.

unsigned long ReadValue(QueryStateT& query, const unsigned char*& text, unsigned long token,
                        long* status) {
  text = SkipBlanks(text);
  if (!IsDecimalDigit(*text)) return Failure(status, kBadParameter);
  query.tokenValue = Clamp32(ReadDecimal(text));
  return token;
}

// Enters with `text` on the colon. ":w5" sets a window of 5, while ":f5" and a bare ":5" both set
// a fuzzy count. ":m" takes no number and is a token of its own.
unsigned long ReadParameter(QueryStateT& query, const unsigned char*& text, long* status) {
  text = SkipBlanks(text + 1);
  query.parameterKind = Accept(text, 'w') ? kWindowParameter : kFuzzyParameter;
  if (Accept(text, 'f')) query.parameterKind = kFuzzyParameter;
  if (!Accept(text, 'm')) return ReadValue(query, text, TokenParameter, status);
  query.parameterKind = kMemberParameter;
  return TokenMember;
}

unsigned long ReadWordOperator(QueryStateT& query, const unsigned char*& text, long* status) {
  if (Accept(text, 'm')) {
    query.parameterKind = kMemberParameter;
    return TokenMember;
  }
  if (!Accept(text, 'w')) return Failure(status, kTermNotHex);
  if (*text != ':') return Failure(status, kBadParameter);
  query.parameterKind = kWithinParameter;
  return ReadValue(query, ++text, TokenWithin, status);
}

unsigned long ReadToken(QueryStateT& query, const unsigned char*& text, long* status) {
  // Has to come before the strchr below, which also finds the zero that ends its string and would
  // let the reader step past the end of the query.
  if (*text == '\0') return kEndOfQuery;
  // A leading zero means a hex term, so this test stands before the one for decimal digits.
  if (*text == '0') {
    const unsigned char* const end = ScanHexTerm(text);
    if (!end) return Failure(status, kTermNotHex);
    text = end;
    return TokenOperand;
  }
  if (*text == '#') {
    // Without a closing '#' this runs to the end of the text and stops on its zero, which the next
    // call then reports as the end.
    text += 1 + std::strcspn(AsChars(text + 1), "#");
    if (*text == '#') ++text;
    return TokenOperand;
  }
  if (IsDecimalDigit(*text)) {
    // Only steps over the digits. HandleProxRange reads the value again from the token's start.
    ReadDecimal(text);
    return TokenNumber;
  }
  if (std::strchr(kOperatorCharacters, *text)) return *text++;
  return *text == ':' ? ReadParameter(query, text, status) : ReadWordOperator(query, text, status);
}

}  // namespace

// Positions are offsets into queryText, and the only reading state is queryPosition. A caller can
// therefore look ahead and go back by restoring it, as HandleOperand does when no '-' follows a
// term.
unsigned long PartitionReaderT::GetNextToken(unsigned long& tokenStart, long* status) {
  QueryStateT& query = Query();
  if (!query.queryText) return kEndOfQuery;
  const unsigned char* text = SkipNothing(query.queryText + query.queryPosition);
  tokenStart = text - query.queryText;
  const unsigned long token = ReadToken(query, text, status);
  query.queryPosition = text - query.queryText;
  return token;
}

// A shortcut past the parser for a query that is one term and nothing else. Null beside a status
// that is not negative makes ProcessQuery go on to parse the text.
QueryVectorBaseT* PartitionReaderT::CheckSingleQuery(const unsigned char* text, long* status) {
  QueryStateT& query = Query();
  query.queryText = text;
  query.queryPosition = 0;
  const unsigned char* const term = SkipBlanks(text);
  const unsigned char* const end = ScanHexTerm(term);
  if (!end || IsPlaceholder(term) || *SkipBlanks(end) != '\0') return nullptr;

  // Owned here because the processor only borrows its inputs: the term's vector is deleted on
  // return, after ProcessCopy has copied its live hits.
  OwnedVectorT vector(TokentoVector(term, status));
  // What a wildcard has gathered is a result already.
  if (!vector || vector->kind == kUncompressedVectorKind) return vector.release();
  query.queryProcessor.InitHeap();
  query.queryProcessor.ProcessVector(vector.get(), status);
  return query.queryProcessor.ProcessCopy(status);
}
