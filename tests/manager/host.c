/* A host in plain C, which shows that zarn.h is enough for one. */
#include <string.h>

#include "zarn.h"

/* Makes the enclosing function return the number of the failing line, so 0 is left to mean
   success. */
#define CHECK(condition) \
  if (!(condition)) return __LINE__

/* Expands to several statements and reads a local named status, so it needs braces when used as
   the body of an if or a loop. */
#define SUCCEEDS(call) \
  call;                \
  CHECK(status == kOk)

static int AddRecords(IndexManagerT* manager) {
  static const char* const texts[] = {"red", "fox", "red"};
  long status;
  unsigned long bytes;
  IndexerT* session;
  SUCCEEDS(session = ftStartIndexingSession(manager, &status));
  for (int i = 0; i < 3; ++i) {
    WordTypeT word = {{0}, 3, {0}};
    memcpy(word.text, texts[i], word.length);
    /* A session starts at its first record, so the step to the next comes before every word but
       the first. */
    if (i > 0) ftIncrementRecord(session, NULL, &status);
    SUCCEEDS(ftIndexWord(session, &word, &status));
  }
  CHECK(ftGetTempDiskSpaceUsage(session, &bytes, &status) == bytes);
  SUCCEEDS(ftEndIndexingSession(manager, session, NULL, 0, &status));
  return 0;
}

static int Search(IndexManagerT* manager) {
  unsigned char query[] = "red NOT fox";
  /* A one-letter word grows most: "a" becomes 0x61, four characters for one. */
  unsigned char converted[4 * sizeof query];
  unsigned long record, position, count;
  float weight;
  long status;
  QueryVectorBaseT* hits;
  ftLongQueryFormToShortQueryForm(query, 5);
  ftConvertQuery2(converted, query);
  CHECK(strcmp((const char*)converted, "0x726564 ! 0x666f78") == 0);
  SUCCEEDS(ftStartRetrievalSession(manager, &status));
  SUCCEEDS(hits = ftProcessQuery(manager, NULL, converted, &status));
  /* The index is closed before the hits are read, so the result must not depend on it. */
  SUCCEEDS(ftCloseIndex(manager, &status));
  SUCCEEDS(ftVectorNextHit(hits, &record, &position, &count, &weight, &status));
  /* Records 1 and 3 both match, and 3 is handed out first. */
  CHECK(record == 3);
  SUCCEEDS(ftDeleteResultVector(hits, &status));
  return 0;
}

static int UseHelpers(void) {
  unsigned char digits[4], byte;
  unsigned short wide;
  unsigned long limit;
  char date[12], time[9], message[8];
  const long status = kEndOfWordList;
  ftUnicodeCharToHex(0x20AC, digits);
  ftUnicodeHexToChar(&wide, digits);
  /* The digits have no closing zero, so they are compared as bytes. */
  CHECK(memcmp(digits, "20ac", 4) == 0 && wide == 0x20AC);
  ftCharToHex(0xE9, digits);
  ftHexToChar(&byte, digits);
  CHECK(memcmp(digits, "e9", 2) == 0 && byte == 0xE9);
  ftGetMaximumWildcardTestLimit(&limit);
  CHECK(limit == 1000000);
  ftGetLibraryCompileDateAndTime(date, time);
  CHECK(strlen(date) == 11 && strlen(time) == 8);
  CHECK(strcmp(ftGetStatusMessage(&status, message, sizeof message), "End of the wordlist.") == 0);
  /* The return value is the full text, while the buffer gets what fits: 7 characters and a zero. */
  CHECK(strcmp(message, "End of ") == 0);
  return 0;
}

/* Returns 0, or the line of the check that failed. */
int IndexAndSearchFromC(const char* path) {
  long status;
  int line;
  IndexManagerT* manager;
  SUCCEEDS(manager = ftCreateIndexManager(&status));
  SUCCEEDS(ftCreateIndex(manager, path, WordMode, &status));
  SUCCEEDS(ftOpenIndex(manager, path, &status));
  line = AddRecords(manager);
  if (line == 0) line = Search(manager);
  if (line == 0) line = UseHelpers();
  /* Runs after a failed check too, so the manager is deleted before that line is returned. */
  SUCCEEDS(ftDeleteIndexManager(manager, &status));
  return line;
}
