// The C functions for queries, their text, and the word list.
#include "manager/manager.h"
#include "query/convert.h"
#include "query/hex.h"

// The functions on deleted records depend on this session; outside one, the manager refuses them
// with kNoRetrievalSession.
void ftStartRetrievalSession(IndexManagerT* manager, long* status) {
  Guarded(status, [&] { manager->StartRetrievalSession(status); });
}

void ftEndRetrievalSession(IndexManagerT* manager, long* status) {
  Guarded(status, [&] { manager->EndRetrievalSession(status); });
}

// Deleted records are not subtracted here. The figure is the manager's recordCount as it stands.
void ftNumberOfRecordsInIndex(IndexManagerT* manager, unsigned long* records, long* status) {
  Guarded(status, [&] { *records = manager->recordCount; });
}

// The record count doubles as the highest number, which holds as long as records are numbered from
// one without gaps.
void ftHighestRecordNumberInIndex(IndexManagerT* manager, unsigned long* record, long* status) {
  ftNumberOfRecordsInIndex(manager, record, status);
}

QueryVectorBaseT* ftProcessQuery(IndexManagerT* manager, const unsigned char* rankedQuery,
                                 const unsigned char* booleanQuery, long* status) {
  return Guarded(status,
                 [&] { return manager->ProcessRankedQuery(rankedQuery, booleanQuery, status); });
}

// The status argument is ignored and never written, so the host must not read an outcome from it.
// The limit is stored in the manager, as the normalising switch is below.
void ftSetMaxRankedHits(IndexManagerT* manager, unsigned long maxHits, long*) {
  manager->maxRankedHits = Clamp32(maxHits);
}

void ftSetNormalizedHits(IndexManagerT* manager, BooleanT normalize, long*) {
  manager->normalizeHits = normalize;
}

// The limit is one global value for the whole process, so setting it for one manager changes it
// for the others too.
void ftSetMaximumWildcardTestLimit(unsigned long limit) {
  Global_MaxWildcardKeysToLookAt = Clamp32(limit);
}

void ftGetMaximumWildcardTestLimit(unsigned long* limit) {
  *limit = Global_MaxWildcardKeysToLookAt;
}

// The text is converted in place; a host that still needs the long form must copy it first.
void ftLongQueryFormToShortQueryForm(unsigned char* query, unsigned long nearDistance) {
  LongQueryToShortQuery(query, nearDistance);
}

void ftConvertQuery(const unsigned char* query, unsigned char* converted) {
  QueryConvert(query, converted);
}

// The same conversion as ftConvertQuery with the arguments the other way round. Both are byte
// pointers, so only const can help the compiler to notice a mix-up.
void ftConvertQuery2(unsigned char* converted, const unsigned char* query) {
  QueryConvert(query, converted);
}

void ftCharWordToHexWord(unsigned char* out, const unsigned char* word, unsigned long length) {
  BinaryWordToHexWord(out, word, length);
}

// The two functions to hex take the value first and the output second; the two from hex take the
// output first.
void ftCharToHex(unsigned char c, unsigned char* out) { ctohex(c, out); }
void ftUnicodeCharToHex(unsigned short c, unsigned char* out) { Uctohex(c, out); }
void ftHexToChar(unsigned char* out, const unsigned char* hex) { hextoc(out, hex); }
void ftUnicodeHexToChar(unsigned short* out, const unsigned char* hex) { UHexToC(out, hex); }

// records and hits are dereferenced to make references, so neither may be null, even for a host
// that wants only found. The same holds for the three functions that follow.
void ftFindKey(IndexManagerT* manager, DictionaryCursorT* cursor, const unsigned char* key,
               BooleanT* found, unsigned long* records, unsigned long* hits, long* status) {
  Guarded(status, [&] { manager->FindKey(cursor, key, found, *records, *hits, status); });
}

// The cursor is const here: this reads the entry where it stands, while ftNextKey and
// ftPreviousKey take a cursor that they can move.
void ftCurrentKey(IndexManagerT* manager, const DictionaryCursorT* cursor, unsigned char* key,
                  unsigned long* records, unsigned long* hits, long* status) {
  Guarded(status, [&] { manager->CurrentKey(cursor, key, *records, *hits, status); });
}

void ftNextKey(IndexManagerT* manager, DictionaryCursorT* cursor, unsigned char* key,
               unsigned long* records, unsigned long* hits, long* status) {
  Guarded(status, [&] { manager->NextKey(cursor, key, *records, *hits, status); });
}

void ftPreviousKey(IndexManagerT* manager, DictionaryCursorT* cursor, unsigned char* key,
                   unsigned long* records, unsigned long* hits, long* status) {
  Guarded(status, [&] { manager->PreviousKey(cursor, key, *records, *hits, status); });
}

// Gives the hits for the word at the cursor, without moving it, so a host can walk the word list
// and fetch vectors on the way.
QueryVectorBaseT* ftGetCurrentQueryVector(IndexManagerT* manager, const DictionaryCursorT* cursor,
                                          long* status) {
  return Guarded(status, [&] { return manager->GetCurrentQueryVector(cursor, status); });
}

void ftOutputStatsFile(IndexManagerT* manager, const unsigned char* fileName, long* status) {
  Shielded(status, [&] { manager->OutputStatsFile(fileName, status); });
}
