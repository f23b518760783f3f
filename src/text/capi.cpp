// The C functions of the text tools. The methods behind them let no exception out.
#include "storage/status.h"
#include "text/folding.h"
#include "text/highlight.h"
#include "text/quietly.h"
#include "text/robots.h"
#include "text/stemmer.h"
#include "text/stoplist.h"
#include "zarn.h"

// The new expression is the one step here that can throw, so it runs inside the wrapper, which
// turns lack of memory into a null result.
StemmerT* ftCreateStemmer(long* status) {
  return Shielded(status, [] { return new StemmerT; });
}

void ftDeleteStemmer(StemmerT* stemmer, unsigned long) { delete stemmer; }

void ftStem8BitWord(StemmerT* stemmer, unsigned char* out, unsigned long* outLength,
                    const unsigned char* in, unsigned long inLength, unsigned long language,
                    unsigned long encoding) {
  stemmer->Stem(out, outLength, in, inLength, language, encoding);
}

// The last parameter has no name because 16-bit text needs no encoding; its value is ignored.
void ftStemUnicodeWord(StemmerT* stemmer, unsigned short* out, unsigned long* outLength,
                       const unsigned short* in, unsigned long inLength, unsigned long language,
                       unsigned long) {
  stemmer->Stem(out, outLength, in, inLength, language);
}

// With no status to write, null is the only sign that memory ran out.
StopListT* ftCreateStopWordList() {
  return Quietly([] { return new StopListT; });
}

void ftDeleteStopWordList(StopListT* list) { delete list; }

void ftAddStopWord(StopListT* list, const unsigned char* word, unsigned long length, long* status) {
  list->AddStopWord(word, length, status);
}

void ftAddStopWordList(StopListT* list, const char* path, long* status) {
  list->AddTextStopWordList(path, status);
}

BooleanT ftIsStopWord(const StopListT* list, unsigned long start, const unsigned char* bytes,
                      unsigned long end) {
  return list->IsStopWord(start, bytes, end);
}

unsigned long ftNumStopWords(const StopListT* list) { return list->NumStopWordsInserted(); }

// Only a value of exactly 1 asks for small letters: "à" becomes "a" with 1, but "A" with 0 or 2.
void ucNormalizeChar(unsigned short* ch, BooleanT lower) { NormalizeChar(ch, lower); }

// At most 65536 entries are written, however large n is.
void ucInitializeNormalizationTable(unsigned short* table, unsigned long n, BooleanT lower) {
  InitializeNormalizationTable(table, n, lower);
}

// The table fixes the case when it is filled. A character at or above n stays as it is, so n must
// not exceed the entries filled.
void ucTableNormalizeChar(const unsigned short* table, unsigned short* ch, unsigned long n) {
  TableNormalizeChar(table, ch, n);
}

WordHighlighterT* ftCreateHighlightMatcher(long* status) {
  return Guarded(status, [] { return new WordHighlighterT; });
}

void ftDeleteHighlightMatcher(WordHighlighterT* matcher) { delete matcher; }

BooleanT ftAddWildCardPatternToHighlightMatcher(WordHighlighterT* matcher,
                                                const unsigned char* pattern, unsigned long length,
                                                long* status) {
  return matcher->AddWildcard(pattern, length, status);
}

BooleanT ftHighlightMatcherMatch(const WordHighlighterT* matcher, const unsigned char* word,
                                 unsigned long length) {
  return matcher->Match(word, length);
}

RobotsT* ftCreateRobotsTxtParser(long* status) {
  return Guarded(status, [] { return new RobotsT; });
}

void ftDeleteRobotsTxtParser(RobotsT* parser) { delete parser; }

// Set this before parsing, which picks records by it. Case is ignored: "examplebot" with length 7
// agrees with "Example/2.0". A name that is too long leaves the former one in place.
void ftSetRobotName(RobotsT* parser, const char* name, unsigned long compareLength) {
  parser->SetRobotName(name, compareLength);
}

// The text must be writable, since terminators are put over comments and trailing white space.
// Paths are copied, so it may be freed afterwards.
void ftParseRobotsTxt(RobotsT* parser, char* text) { parser->ParseRobotsTxt(text); }

// Paths match as case-sensitive prefixes: "/tmp" also forbids "/tmpfile".
BooleanT ftRobotsPermissionGranted(const RobotsT* parser, const char* path) {
  return parser->PermissionGranted(path);
}

BooleanT ftRobotsPermissionGrantedFullURL(const RobotsT* parser, const char* url) {
  return parser->PermissionGrantedFullURL(url);
}

// The buffer needs ftRobotsTxtLength bytes, asked for after the last change to the parser.
void ftOutputCompactRobotsTxt(const RobotsT* parser, char* buffer) {
  parser->OutputCompactRobotsTxt(buffer);
}

// An upper bound that includes the terminator: name "bot" and path "/tmp" give 33, of which 31 are
// used.
unsigned long ftRobotsTxtLength(const RobotsT* parser) { return parser->RobotsTxtLength(); }
