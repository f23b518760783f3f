/* Zarn: a full-text indexing and retrieval engine.
 *
 * Rules that hold for every function here:
 *  - The library is used by one thread at a time in a process, and an index has one writer.
 *  - `status` receives 0 on success, a negative code on failure, or a small positive code for a
 *    condition that is not a failure. It is cleared on entry unless a comment says otherwise.
 *    Any call that takes a status can report kOutOfMemory.
 *  - Values are 32-bit, whatever the width of `unsigned long`. A larger one is refused or
 *    clamped, never wrapped.
 *  - Records are numbered from 1 in the order of indexing, and so are the words of a record.
 */
#ifndef ZARN_H
#define ZARN_H

#include <stdint.h>

#define ZARN_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define ZARN_HANDLE(name) class name
extern "C" {
#else
#define ZARN_HANDLE(name) typedef struct name name
#endif

/* ---- Types and constants ------------------------------------------------------------------ */

typedef int32_t BooleanT;

ZARN_HANDLE(IndexManagerT);            /* one open index */
ZARN_HANDLE(IndexCreationParametersT); /* what kind of index to create */
ZARN_HANDLE(IndexerT);                 /* one indexing session */
ZARN_HANDLE(QueryVectorBaseT);         /* a list of hits */

/* Status codes. ftGetStatusMessage gives their texts; the last three have none of their own. */
enum {
  kNothingLeft = 6,     /* an optimisation kept no record */
  kPrefixExhausted = 5, /* a wildcard has no further candidate */
  kFull = 4,
  kFound = 3,
  kNotFound = 2,
  kEndOfVector = 1,
  kOk = 0,
  kOutOfMemory = -1,
  kReadOnly = -2,
  kReadFailed = -3, /* also: what was read is damaged */
  kWriteFailed = -4,
  kSeekFailed = -5,
  kFileNotFound = -6,
  kNoSuchDrive = -7,
  kFileLocked = -8,
  kFileExists = -9,
  kTempDeleteFailed = -10,
  kOpenFailed = -11,
  kCloseFailed = -12,
  kNotAnIndex = -13, /* a damaged header, or a handle of the wrong kind */
  kIndexLocked = -14,
  kNoCurrentKey = -15,
  kEndOfWordList = -16,
  kIndexNotLoaded = -17,
  kNoCurrentHit = -19,
  kBadParameter = -20,
  kBadQuery = -21,
  kMismatchedQuotes = -22,
  kMismatchedParens = -23,
  kExtraRightParen = -24,
  kExtraLeftParen = -25,
  kIncompleteRange = -26,
  kLeftAngleExpected = -27,
  kRightAngleExpected = -28,
  kOperatorInQuote = -29,
  kMissingRightQuote = -30,
  kTermNotHex = -31,
  kIndexEmpty = -32,
  kNoRetrievalSession = -33,
  kNoIndexingSession = -34,
  kCompressionFailed = -35,
  kNoError = -36,
  kGeneralFailure = -37,
  kNoRecordData = -38,
  kHitNotInVector = -43,
  kDeleteFailed = -44,
  kBadKeyLength = -45,
  kPartitionNotFound = -46,
  kRecordIDCountMismatch = -47,
  kRecordDataCountMismatch = -48,
  kTermTooLong = -49,
  kEmptyRecord = -50, /* the record still counts, and the session goes on */
  kEmptyDictionary = -51
};

/* What an index keeps of each word. */
enum {
  RecordMode = 1, /* the records that hold it */
  WordMode = 2,   /* record and position of every occurrence: phrases, proximity, fields */
  IdfMode = 3     /* the records that hold it, and how often each does */
};

/* The option flags of an index. ftSetIndexCreationParams sets them. */
typedef enum IndexCreationFlags {
  kSingleFileIndexFlag = 0x1,
  kDistributedIndexFlag = 0x2,
  kVariableRecordDataFlag = 0x4,
  kFixedRecordDataFlag = 0x8,
  kRecordDataPointerLongFlag = 0x10,
  kRecordDataPointerOffsetFlag = 0x20,
  kVariableRecordIDFlag = 0x40,
  kFixedRecordIDFlag = 0x80,
  kRecordIDPointerLongFlag = 0x100,
  kRecordIDPointerOffsetFlag = 0x200,
  kLogWeightFlag = 0x400,
  kMaxTfWeightFlag = 0x800
} IndexCreationFlags;

/* The codes of ftSetIndexCreationParams, with what `value` points to where one is needed. */
typedef enum IndexCreationParamCode {
  kParamSingleFile = 1,              /* partitions are appended to the base file */
  kParamDistributed = 2,             /* each partition is a file of its own */
  kParamVariableRecordData = 3,      /* each record stores data of any length */
  kParamFixedRecordData = 4,         /* uint32_t: bytes of data that each record stores */
  kParamRecordDataPointerLong = 5,   /* data positions take 4 bytes (the default) */
  kParamRecordDataPointerOffset = 6, /* data positions take 8 bytes */
  kParamFixedRecordID = 7,           /* uint16_t: bytes of each record's identifier */
  kParamVariableRecordID = 8,        /* each record stores an identifier of up to 128 bytes */
  kParamRecordIDPointerLong = 9,     /* identifier positions take 4 bytes */
  kParamRecordIDPointerOffset = 10,  /* identifier positions take 8 bytes (the default) */
  kParamIndexType = 11,              /* uint32_t: RecordMode, WordMode or IdfMode */
  kParamPath = 12,                   /* NUL-terminated path of the base file */
  kParamLogWeight = 13,              /* rank by logarithmic term frequency */
  kParamMaxTfWeight = 14             /* rank by term frequency and rarity */
} IndexCreationParamCode;

/* The flags of ftIndexWordSpecial. */
enum {
  kWordOncePerRun = 1,  /* only notes that the word exists: its hits name no particular record */
  kWordKeepPosition = 2 /* the word shares the position of the word before it, as a synonym does */
};

/* A word to index: `length` bytes of `text`, any bytes, with no terminator. */
typedef struct WordTypeT {
  unsigned char text[256];
  unsigned char length;
  uint32_t values[4]; /* the host's own; may be left 0 */
} WordTypeT;

/* A place in the list of all words. The host owns it and may hold any number. */
typedef struct DictionaryCursorT {
  uint32_t reserved;
  unsigned char key[256]; /* a length byte, then the word */
  uint32_t records;
  uint32_t hits;
} DictionaryCursorT;

/* How far a record's stored data has been read. */
typedef struct ZarnDataCursorT {
  uint32_t partition;
  uint32_t record;
  uint32_t position;
  uint32_t total;     /* bytes that the record stores */
  uint32_t delivered; /* bytes handed out so far */
  uint32_t end;       /* 1 once all have been */
} ZarnDataCursorT;

/* ---- Status texts and the build ----------------------------------------------------------- */

/* Returns the text of the code in *status, which stays as it is. Given a buffer of `size` bytes,
 * also copies as much of the text as fits with a NUL. */
ZARN_API const char* ftGetStatusMessage(const long* status, char* buffer, unsigned long size);

/* When the library was built. `date` takes 12 bytes and `time` 9. */
ZARN_API void ftGetLibraryCompileDateAndTime(char* date, char* time);

/* ---- Creating, opening and closing an index ----------------------------------------------- */

/* A manager holds one open index at a time. A call that needs one gives kIndexNotLoaded without
 * it, and a call that would write to a read-only one gives kReadOnly.
 *
 * Every change to an index is whole and on the disk when its call succeeds. A failure, a kill or
 * a power cut leaves the index as it was before the call, or as it would be after it. An index
 * holds up to 2048 partitions and a file up to 4 GiB; beyond either, a change is kWriteFailed. */
ZARN_API IndexManagerT* ftCreateIndexManager(long* status);

/* Frees the manager and writes nothing, so deletions are lost unless the index was closed first.
 * Null is ignored; a handle of another kind is kNotAnIndex. */
ZARN_API void ftDeleteIndexManager(IndexManagerT* manager, long* status);

/* Makes an empty single-file index in place of any file at `path`. It stores no record data and no
 * identifiers. `indexType` is RecordMode, WordMode or IdfMode, and anything else kBadParameter.
 * An index that the manager has open is closed first, and the new one is not left open. */
ZARN_API void ftCreateIndex(IndexManagerT* manager, const char* path, unsigned long indexType,
                            long* status);

/* The same for any kind of index. The parameters are read during the call only. */
ZARN_API void ftCreateIndexEx(IndexManagerT* manager, const IndexCreationParametersT* params,
                              long* status);

/* Parameters start out blank: set at least kParamIndexType and kParamPath. `code` is one of
 * IndexCreationParamCode, and any other is ignored. A path of more than 2047 bytes makes
 * ftCreateIndexEx fail. Deleting null does nothing. */
ZARN_API IndexCreationParametersT* ftCreateIndexCreationParams(long* status);
ZARN_API void ftSetIndexCreationParams(IndexCreationParametersT* params, unsigned long code,
                                       const void* value);
ZARN_API void ftResetIndexCreationParams(IndexCreationParametersT* params);
ZARN_API void ftDeleteIndexCreationParams(IndexCreationParametersT* params);

/* Opens an index, after closing any that the manager has open. ftOpenIndex settles for reading
 * when the file cannot be written. kFileNotFound; kNotAnIndex or kReadFailed for a damaged one. */
ZARN_API void ftOpenIndex(IndexManagerT* manager, const char* path, long* status);
ZARN_API void ftOpenIndexReadOnly(IndexManagerT* manager, const char* path, long* status);

/* Stores the deletions, ends the retrieval session, drops an optimisation that was not ended and
 * forgets the base directory. If the deletions cannot be stored the index stays open, and the call
 * can be repeated. Without an open index it does nothing. */
ZARN_API void ftCloseIndex(IndexManagerT* manager, long* status);

/* Closes the index and opens it again in the same way, to see what another manager has written. */
ZARN_API void ftReloadIndex(IndexManagerT* manager, long* status);

/* ---- Indexing ----------------------------------------------------------------------------- */

/* A session collects records and adds them to the index as one partition. It starts on its first
 * record. Its memory is fixed; what does not fit waits in temporary files.
 *
 * Whenever a call that starts or ends a session gives a negative status, a session that is not
 * null is still the host's, to be aborted. After any other call has failed for want of memory or
 * disk, the session can no longer be ended, only aborted. */
ZARN_API IndexerT* ftStartIndexingSession(IndexManagerT* manager, long* status);

/* Adds a word at the record's next position. More than 254 bytes is kBadKeyLength. An empty word
 * is passed over: it takes no position and is found by nothing. */
ZARN_API void ftIndexWord(IndexerT* session, const WordTypeT* word, long* status);

/* The same with kWordOncePerRun or kWordKeepPosition among the flags. `value` is not used. */
ZARN_API void ftIndexWordSpecial(IndexerT* session, const WordTypeT* word, unsigned long flags,
                                 unsigned long value, long* status);

/* Adds a number, which the query #name.low-high# finds. It takes one position. The name may be
 * empty; one of more than 239 bytes is kBadKeyLength. */
ZARN_API void ftIndexNumber(IndexerT* session, const unsigned char* fieldName,
                            unsigned char nameLength, unsigned long value, long* status);

/* Mark where a field begins and ends, with the same name, for the query `word M name`. Each mark
 * takes one position. A name that is empty or longer than 120 bytes is ignored. */
ZARN_API void ftStartField(IndexerT* session, const unsigned char* name, unsigned long length,
                           long* status);
ZARN_API void ftEndField(IndexerT* session, const unsigned char* name, unsigned long length,
                         long* status);

/* Gives the record its identifier. With `store` 1, its first 128 bytes are kept for
 * ftRetrieveRecordID; an index that stores identifiers needs exactly one for each record. With
 * `index` 1, ftFindRecordID finds it, unless it is longer than 120 bytes. */
ZARN_API void ftProcessRecordID(IndexerT* session, const unsigned char* id, unsigned long length,
                                BooleanT store, BooleanT index, long* status);

/* An index that stores record data needs exactly one ftStoreRecordData for each record. Data of
 * a fixed size is cut or padded with zeros; variable data can be continued any number of times. */
ZARN_API void ftStoreRecordData(IndexerT* session, const unsigned char* data, unsigned long length,
                                long* status);
ZARN_API void ftStoreMoreRecordData(IndexerT* session, const unsigned char* data,
                                    unsigned long length, long* status);

/* Moves on to the next record. It goes between records: a call after the last one adds an empty
 * record. kEmptyRecord reports a record without terms and is no failure of the session.
 * `scratch` may be null. */
ZARN_API void ftIncrementRecord(IndexerT* session, const WordTypeT* scratch, long* status);

/* Adds the session's records to the index, where an open retrieval session sees them at once.
 * On success the session is freed; on a negative status it is still the host's to abort.
 * kTempDeleteFailed and kCloseFailed can come after the records have joined the index.
 * A session with no word and no indexed identifier makes no partition, and its records get no
 * numbers. kRecordIDCountMismatch or kRecordDataCountMismatch when a record lacks its stored item.
 * kTempDeleteFailed is the one failure after which the records have been added.
 *
 * `progress`, which may be null, rises to `progressEnd`. It stops at nine tenths when the index is
 * distributed, and stays where it was when no partition is made. */
ZARN_API void ftEndIndexingSession(IndexManagerT* manager, IndexerT* session,
                                   unsigned long* progress, unsigned long progressEnd,
                                   long* status);

/* The same in two steps. The first does the long work, leaves the index alone and never frees the
 * session. The second adds the partition, and frees the session on success only. */
ZARN_API void ftFinalProcessIndex(IndexManagerT* manager, IndexerT* session,
                                  unsigned long* progress, unsigned long progressEnd, long* status);
ZARN_API void ftMakeIndexActive(IndexManagerT* manager, IndexerT* session, unsigned long* progress,
                                unsigned long progressEnd, long* status);

/* Frees the session and removes its files. Null is ignored, and the status is not touched. */
ZARN_API void ftAbortIndexingSession(IndexerT* session, long* status);

/* The bytes of words and record data that the session has put on disk, in *bytes and as the
 * result. */
ZARN_API unsigned long ftGetTempDiskSpaceUsage(IndexerT* session, unsigned long* bytes,
                                               long* status);

/* ---- Distributed indexes ------------------------------------------------------------------ */

/* Each partition of a distributed index is a file. The index lists its name, of up to 255 bytes,
 * and finds it at the base directory followed directly by that name, so a directory ends with '/'.
 * Set it after every open or reload, before searching. A null manager is ignored. */
ZARN_API void ftSetBaseDistributedIndexDirectory(IndexManagerT* manager, const char* directory,
                                                 long* status);

/* A session without a manager, so that several processes can each write a partition at once.
 * The parameters are those that the index was created with; their path is not used. */
ZARN_API IndexerT* ftStartDistributedIndexingSession(const IndexCreationParametersT* params,
                                                     long* status);

/* Names the file that the session will write: the directory followed directly by the name. Every
 * session for a distributed index needs one, or its end is kBadParameter. ftEndIndexingSession also
 * wants the file in the base directory (kOpenFailed), and not one of the index's (kFileExists). */
ZARN_API void ftSetFinalIndexDataFileNameAndPosition(IndexerT* session, const char* directory,
                                                     const char* name, long* status);

/* Writes that file, unless the session has no word and no indexed identifier. On success the
 * session is freed; on a negative status it is still the host's to abort. */
ZARN_API void ftEndDistributedIndexingSession(IndexerT* session, unsigned long* progress,
                                              unsigned long progressEnd, long* status);

/* Lists a finished file as the index's newest partition. kOpenFailed when the base directory lacks
 * it; kNotAnIndex or kReadFailed when it is no partition of this kind of index; kBadParameter when
 * the name is empty or too long, or the index is not distributed. While no base directory is set, a
 * file that is not found is listed unchecked. After kWriteFailed the disk may list the file all the
 * same, so leave it as it is and repeat the call. */
ZARN_API void ftAppendDistributedDataToIndex(IndexManagerT* manager, const unsigned char* fileName,
                                             long* status);

/* ---- Searching ---------------------------------------------------------------------------- */

/* Queries, the word list, stored records and deletions all need a retrieval session; without one
 * there are no words, and the others give kNoRetrievalSession. An index without partitions gives
 * that to queries and record lookups too. Indexing can go on during the session. */
ZARN_API void ftStartRetrievalSession(IndexManagerT* manager, long* status);
ZARN_API void ftEndRetrievalSession(IndexManagerT* manager, long* status);

/* Both give the number of records that the retrieval session sees, deleted ones included. */
ZARN_API void ftNumberOfRecordsInIndex(IndexManagerT* manager, unsigned long* records,
                                       long* status);
ZARN_API void ftHighestRecordNumberInIndex(IndexManagerT* manager, unsigned long* record,
                                           long* status);

/* Runs queries that ftConvertQuery has converted; either may be null. The Boolean query alone gives
 * its hits in ascending order of record and position. The ranked query, a list of words of which
 * +word is required and -word excluded, gives one hit for each record, best first, with the score
 * as its weight; a Boolean query beside it limits the records. Deleted records are left out.
 * Null with status 0 means no hits. Free the result with ftDeleteResultVector. */
ZARN_API QueryVectorBaseT* ftProcessQuery(IndexManagerT* manager, const unsigned char* rankedQuery,
                                          const unsigned char* booleanQuery, long* status);

/* The maximum, 1000 at first, limits how many matching records are scored, in record order: the
 * result is the first so many, sorted by score, and not the best so many. 0xFFFFFFFF ranks them
 * all. The status is not touched. */
ZARN_API void ftSetMaxRankedHits(IndexManagerT* manager, unsigned long maxHits, long* status);

/* Whether scores are normalised; at first they are not. The status is not touched. */
ZARN_API void ftSetNormalizedHits(IndexManagerT* manager, BooleanT normalize, long* status);

/* How many words a wildcard is tried against, for the whole process; 1000000 at first. */
ZARN_API void ftSetMaximumWildcardTestLimit(unsigned long limit);
ZARN_API void ftGetMaximumWildcardTestLimit(unsigned long* limit);

/* ---- Query text --------------------------------------------------------------------------- */

/* Replaces AND, OR, NOT, NEAR and W/n by & | ! and w:n, in place; the text never grows. NEAR
 * stands for `nearDistance`, at most 99. */
ZARN_API void ftLongQueryFormToShortQueryForm(unsigned char* query, unsigned long nearDistance);

/* Writes a query in the form that ftProcessQuery takes, in which each word is "0x" and the digits
 * of its bytes. `converted` takes four bytes for each byte of the query, and one more. The two
 * differ only in the order of their arguments. */
ZARN_API void ftConvertQuery(const unsigned char* query, unsigned char* converted);
ZARN_API void ftConvertQuery2(unsigned char* converted, const unsigned char* query);

/* One word of any bytes in that form, with a NUL. `out` takes 2 * length + 3 bytes. */
ZARN_API void ftCharWordToHexWord(unsigned char* out, const unsigned char* word,
                                  unsigned long length);

/* One character to and from its two digits, or four for 16 bits. No NUL is written. */
ZARN_API void ftCharToHex(unsigned char c, unsigned char* out);
ZARN_API void ftUnicodeCharToHex(unsigned short c, unsigned char* out);
ZARN_API void ftHexToChar(unsigned char* out, const unsigned char* hex);
ZARN_API void ftUnicodeHexToChar(unsigned short* out, const unsigned char* hex);

/* ---- Hit vectors -------------------------------------------------------------------------- */

/* A vector belongs to the host and outlives the index that it came from. A large one keeps part of
 * its hits in a temporary file. Null counts as a vector without hits. */
ZARN_API void ftDeleteResultVector(QueryVectorBaseT* vector, long* status);

/* `total` is the larger of the other two. */
ZARN_API void ftNumHits(const QueryVectorBaseT* vector, unsigned long* total,
                        unsigned long* records, unsigned long* hits, long* status);

/* Goes back to the first hit, where every result stands to begin with. */
ZARN_API void ftVectorRewind(QueryVectorBaseT* vector, long* status);

/* Each gives the hit that the vector then stands on: its record, its position, how often the word
 * occurs there, and its weight. A step that would leave the vector gives kEndOfVector and the hit
 * at that end. An empty vector gives zeros with status 0, and null gives zeros with kEndOfVector.
 * A step by record lands on the next record's first hit, or on the previous record's last. */
ZARN_API void ftVectorCurrentHit(const QueryVectorBaseT* vector, unsigned long* record,
                                 unsigned long* position, unsigned long* count, float* weight,
                                 long* status);
ZARN_API void ftVectorNextHit(QueryVectorBaseT* vector, unsigned long* record,
                              unsigned long* position, unsigned long* count, float* weight,
                              long* status);
ZARN_API void ftVectorNextRecord(QueryVectorBaseT* vector, unsigned long* record,
                                 unsigned long* position, unsigned long* count, float* weight,
                                 long* status);
ZARN_API void ftVectorPreviousHit(QueryVectorBaseT* vector, unsigned long* record,
                                  unsigned long* position, unsigned long* count, float* weight,
                                  long* status);
ZARN_API void ftVectorPreviousRecord(QueryVectorBaseT* vector, unsigned long* record,
                                     unsigned long* position, unsigned long* count, float* weight,
                                     long* status);

/* A vector of the host's own. Add hits in ascending order of record, then position, and rewind it
 * before use. Adding to null is kNotAnIndex. */
ZARN_API QueryVectorBaseT* ftCreateResultVector(long* status);
ZARN_API void ftVectorAddHit(QueryVectorBaseT* vector, unsigned long record, unsigned long position,
                             float weight, long* status);

/* A new, rewound vector, or null for no hits: the hits in records that both vectors hit, the hits
 * of either, or the hits of `a` in records that `b` does not hit. The inputs, which are not ranked
 * results, stay the host's. They are read on from where they stand; rewind them to use them again.
 */
ZARN_API QueryVectorBaseT* ftVectorAnd(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status);
ZARN_API QueryVectorBaseT* ftVectorOr(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status);
ZARN_API QueryVectorBaseT* ftVectorNot(QueryVectorBaseT* a, QueryVectorBaseT* b, long* status);

/* ---- The word list ------------------------------------------------------------------------ */

/* The words of all partitions, in the order of their bytes. A key is a length byte followed by the
 * word, and a buffer that receives one takes 256 bytes. The counts, of the records that hold the
 * word and of its hits, include deleted records until an optimisation drops them. A record-mode
 * index does not know how often a record held the word, so there an optimisation takes one hit off
 * for each record that it drops: the hits beyond the first in a dropped record still count.
 *
 * ftFindKey puts the cursor on the word and gives its counts. If there is no such word, *found is 0
 * and the cursor stands on the next one, or past the last has an empty key. */
ZARN_API void ftFindKey(IndexManagerT* manager, DictionaryCursorT* cursor, const unsigned char* key,
                        BooleanT* found, unsigned long* records, unsigned long* hits, long* status);

/* Each gives the word that the cursor then stands on. A cursor with an empty key, such as a zeroed
 * one, stands before the first word. At either end a step is kEndOfWordList, with counts of 0, and
 * the cursor stays. */
ZARN_API void ftCurrentKey(IndexManagerT* manager, const DictionaryCursorT* cursor,
                           unsigned char* key, unsigned long* records, unsigned long* hits,
                           long* status);
ZARN_API void ftNextKey(IndexManagerT* manager, DictionaryCursorT* cursor, unsigned char* key,
                        unsigned long* records, unsigned long* hits, long* status);
ZARN_API void ftPreviousKey(IndexManagerT* manager, DictionaryCursorT* cursor, unsigned char* key,
                            unsigned long* records, unsigned long* hits, long* status);

/* A new vector of the hits of the cursor's word, those in deleted records included. */
ZARN_API QueryVectorBaseT* ftGetCurrentQueryVector(IndexManagerT* manager,
                                                   const DictionaryCursorT* cursor, long* status);

/* Writes every word with its counts to a statistics file at the NUL-terminated path. */
ZARN_API void ftOutputStatsFile(IndexManagerT* manager, const unsigned char* fileName,
                                long* status);

/* ---- Stored records ----------------------------------------------------------------------- */

/* The newest record that is not deleted and was indexed with the identifier, or 0. `idText` is in
 * the form that ftCharWordToHexWord writes; more than 120 bytes of identifier is kBadKeyLength. */
ZARN_API void ftFindRecordID(IndexManagerT* manager, const unsigned char* idText,
                             unsigned long* record, long* status);

/* Read a record's data in pieces of at most `size` bytes, each time setting *length, until the
 * cursor's `end` is 1. kNoRecordData when the index stores none; kBadParameter for a record that it
 * does not have. An optimisation makes cursors void. */
ZARN_API void ftRetrieveRecordData(IndexManagerT* manager, unsigned char* buffer,
                                   unsigned long size, unsigned long* length, unsigned long record,
                                   ZarnDataCursorT* cursor, long* status);
ZARN_API void ftRetrieveMoreRecordData(IndexManagerT* manager, unsigned char* buffer,
                                       unsigned long size, unsigned long* length,
                                       ZarnDataCursorT* cursor, long* status);

/* At most `size` bytes of a record's identifier, with the same failures: as they are in `buffer`,
 * and in the form of ftCharWordToHexWord in `hexBuffer`, which takes 2 * size + 3 bytes. Either may
 * be null. When both are, *length is the length of the whole identifier. */
ZARN_API void ftRetrieveRecordID(IndexManagerT* manager, unsigned char* buffer, unsigned char size,
                                 unsigned long* length, unsigned char* hexBuffer,
                                 unsigned long record, long* status);

/* ---- Deleting records --------------------------------------------------------------------- */

/* A deleted record leaves the results of queries at once, and can be undeleted until an
 * optimisation drops it. Deletions reach the disk with the next partition, the next optimisation,
 * or ftCloseIndex. The numbers are not checked against the records that the index has. */
ZARN_API void ftDeleteRecordNum(IndexManagerT* manager, unsigned long record, long* status);
ZARN_API void ftDeleteRecordNums(IndexManagerT* manager, const unsigned long* records,
                                 unsigned long count, long* status);
ZARN_API void ftUnDeleteRecordNum(IndexManagerT* manager, unsigned long record, long* status);
ZARN_API void ftUnDeleteRecordNums(IndexManagerT* manager, const unsigned long* records,
                                   unsigned long count, long* status);
ZARN_API BooleanT ftIsRecordDeleted(IndexManagerT* manager, unsigned long record, long* status);

/* The deleted records in ascending order. `out` has room for their number. */
ZARN_API unsigned long ftGetNumberOfRecordsDeleted(IndexManagerT* manager, long* status);
ZARN_API void ftOutputDeletedRecords(IndexManagerT* manager, unsigned long* out, long* status);

/* ---- Optimising --------------------------------------------------------------------------- */

/* An optimisation merges neighbouring partitions into one and drops their deleted records. Every
 * record after a dropped one gets a lower number; identifiers are what stays the same.
 *
 * Either of these does the merging, into a temporary file, and leaves the index as it is. The first
 * takes the newest `count` partitions, at least 2 and at most 256. The second takes the longest run
 * of partitions that fits 64 MiB; or, if `big` or there is none, a partition of which over a tenth
 * is deleted, or else the longest run that fits 2 GiB. With fewer than two partitions they do
 * nothing. kNothingLeft, which is no failure, says that every record merged was deleted. */
ZARN_API void ftOptimizeIndex(IndexManagerT* manager, unsigned long count, long* status);
ZARN_API void ftPerformOptimization(IndexManagerT* manager, BooleanT big, long* status);

/* Puts the merged partition in place. Records may have been added and deleted in the meantime.
 * kGeneralFailure when nothing was merged, or a record that the merge dropped has been undeleted.
 * A single-file index needs room to hold the merged partitions and those after them twice.
 * kTempDeleteFailed, which comes when the merged partition is in place, says that its temporary
 * file is still on disk.
 *
 * A distributed index needs `fileName` for the new partition, within the base directory, and
 * deletes the files that it replaces if `deleteOldFiles` is 1. A name that is missing or too long
 * (kBadParameter) or that the index uses (kFileExists) leaves the merge waiting for a better one;
 * any other failure drops it. */
ZARN_API void ftEndOptimization(IndexManagerT* manager, const char* fileName,
                                unsigned long deleteOldFiles, long* status);

/* Whether ftPerformOptimization finds partitions to choose, even a single one. Both need a
 * retrieval session, and give kIndexEmpty for an index without partitions. */
ZARN_API BooleanT ftIndexNeedsLittleOptimization(IndexManagerT* manager, long* status);
ZARN_API BooleanT ftIndexNeedsBigOptimization(IndexManagerT* manager, long* status);

/* The partitions beyond the first. */
ZARN_API unsigned long ftGetNumberOfUnoptimizedInsertions(IndexManagerT* manager);

/* ---- The process's files ------------------------------------------------------------------ */

/* What every temporary file's name begins with, so a directory ends with '/'. Null or empty, as at
 * first, is the current directory. One too long for a path of 2047 bytes makes every call that
 * needs a temporary file fail. `buffer` takes 2048 bytes and is returned. */
ZARN_API void ftSetLocationForTemporaryFiles(const char* directory);
ZARN_API char* ftGetLocationForTemporaryFiles(char* buffer);

/* For a host that is shutting down: close every temporary file, or every other file, that the
 * library has open. The handles that used them can then only be closed, aborted or deleted. */
ZARN_API void ftForceCloseOfTemporaryFiles(long* status);
ZARN_API void ftForceCloseOfAllFiles(long* status);

/* Makes the library forget open files, which it then never closes: 1 the ordinary ones, 2 the
 * temporary ones, 0 or 3 both. */
ZARN_API void ftResetOpenFileTables(int which, long* status);

/* ---- Text tools: stemming ----------------------------------------------------------------- */

/* The text tools help a host prepare words and show results; the engine never calls them. Their
 * handles belong to the host, and each delete function ignores a null one. */

ZARN_HANDLE(StemmerT); /* the stemmers of every language */

typedef enum StemmerLanguage {
  kLanguageDanish = 1,
  kLanguageDutch = 2,
  kLanguageEnglish = 3,
  kLanguageBritishEnglish = 4, /* as English, but also removes "ise" */
  kLanguageFrench = 5,
  kLanguageGerman = 6,
  kLanguageItalian = 7,
  kLanguageNorwegian = 8,
  kLanguagePortuguese = 9,
  kLanguageRussian = 10,
  kLanguageSpanish = 11,
  kLanguageSwedish = 12
} StemmerLanguage;

typedef enum StemmerEncoding {
  kEncodingLatin1 = 1,      /* ISO-8859-1: every language but Russian */
  kEncodingCodePage850 = 2, /* every language but Russian */
  kEncodingKoi8R = 3        /* Russian only */
} StemmerEncoding;

enum {
  kMaxStemLength = 30,        /* a longer stem is cut to this */
  kMaxUnicodeWordLength = 200 /* a longer UTF-16 word is not stemmed */
};

/* Returns null with kOutOfMemory on failure. Success leaves the status as it was. */
ZARN_API StemmerT* ftCreateStemmer(long* status);
ZARN_API void ftDeleteStemmer(StemmerT* stemmer, unsigned long unused);

/* Writes the stem of a lower-case word and a NUL to `out`, which holds kMaxStemLength + 1 bytes.
 * The stem is empty if the language has no stemmer for the encoding. When memory runs out,
 * `*outLength` is 0 and `out` is not written. */
ZARN_API void ftStem8BitWord(StemmerT* stemmer, unsigned char* out, unsigned long* outLength,
                             const unsigned char* in, unsigned long inLength,
                             unsigned long language, unsigned long encoding);

/* The same for UTF-16. A Russian stem is neither cut nor terminated, and `out` holds `inLength`
 * units. For the other languages it holds kMaxStemLength + 1, and only the low byte of each unit is
 * read, as ISO-8859-1. Neither `out` nor `*outLength` is written if the language is unknown, the
 * word is too long or memory runs out. */
ZARN_API void ftStemUnicodeWord(StemmerT* stemmer, unsigned short* out, unsigned long* outLength,
                                const unsigned short* in, unsigned long inLength,
                                unsigned long language, unsigned long unused);

/* The classic Porter stemmer: lowers and stems a NUL-terminated English word in place, and returns
 * 1. At anything but an ASCII letter it stops with 0, having only lowered the letters before it. */
ZARN_API int Stem(char* word);

/* ---- Text tools: stop words --------------------------------------------------------------- */

/* A set of words, told apart by 64 bits of hash of their exact bytes. */
ZARN_HANDLE(StopListT);

/* Returns null when memory runs out. */
ZARN_API StopListT* ftCreateStopWordList(void);
ZARN_API void ftDeleteStopWordList(StopListT* list);

ZARN_API void ftAddStopWord(StopListT* list, const unsigned char* word, unsigned long length,
                            long* status);

/* Adds each line of a file, up to its first tab, unless it begins with "#". A line of more than 259
 * bytes counts as several. Fails with kOpenFailed or kReadFailed, keeping the words read so far. A
 * file that adds no word leaves the status as it was. */
ZARN_API void ftAddStopWordList(StopListT* list, const char* path, long* status);

/* Whether the bytes from `start` up to `end` are in the list. The empty word never is. */
ZARN_API BooleanT ftIsStopWord(const StopListT* list, unsigned long start,
                               const unsigned char* bytes, unsigned long end);

/* How many words were added, repeats and empty ones included. */
ZARN_API unsigned long ftNumStopWords(const StopListT* list);

/* ---- Text tools: letter folding ----------------------------------------------------------- */

/* Replaces a Latin or Greek letter by its base letter: the small one if `lower` is exactly 1, and
 * otherwise the capital. Any other UTF-16 unit stays as it is. */
ZARN_API void ucNormalizeChar(unsigned short* ch, BooleanT lower);

/* Fills the host's table with the foldings of the first `n` units; 65536 are all there are. */
ZARN_API void ucInitializeNormalizationTable(unsigned short* table, unsigned long n,
                                             BooleanT lower);

/* Folds through such a table. A unit of `n` or above stays as it is. */
ZARN_API void ucTableNormalizeChar(const unsigned short* table, unsigned short* ch,
                                   unsigned long n);

/* ---- Text tools: highlighting ------------------------------------------------------------- */

ZARN_HANDLE(WordHighlighterT); /* the patterns of one query */

ZARN_API WordHighlighterT* ftCreateHighlightMatcher(long* status);
ZARN_API void ftDeleteHighlightMatcher(WordHighlighterT* matcher);

/* Adds a pattern in which "?" is any byte, "*" any run of bytes, and a backslash makes a plain byte
 * of either, or of a second backslash. Returns 1 and leaves the status as it was, or returns 0 with
 * kBadKeyLength for a pattern of more than 256 bytes. */
ZARN_API BooleanT ftAddWildCardPatternToHighlightMatcher(WordHighlighterT* matcher,
                                                         const unsigned char* pattern,
                                                         unsigned long length, long* status);

/* Whether some pattern matches the whole word. Case matters. */
ZARN_API BooleanT ftHighlightMatcherMatch(const WordHighlighterT* matcher,
                                          const unsigned char* word, unsigned long length);

/* ---- Text tools: robots exclusion --------------------------------------------------------- */

ZARN_HANDLE(RobotsT); /* what one site forbids one robot */

ZARN_API RobotsT* ftCreateRobotsTxtParser(long* status);
ZARN_API void ftDeleteRobotsTxtParser(RobotsT* parser);

/* Call this before parsing: a robot without a name obeys only the records for "*". A "User-Agent:"
 * line names the robot if its first `compareLength` characters are the name's, in either case, so
 * pass at most the name's length. A name of more than 127 characters is ignored. */
ZARN_API void ftSetRobotName(RobotsT* parser, const char* name, unsigned long compareLength);

/* Collects the "Disallow:" paths of the records for this robot and for "*", going on from where an
 * earlier call left off. A record for this robot replaces what was collected before it, unless the
 * robot's previous record came after the last one for other robots. A byte-order mark at the start
 * is passed over. The NUL-terminated text is changed. A path for which there is no memory is
 * dropped. */
ZARN_API void ftParseRobotsTxt(RobotsT* parser, char* text);

/* 0 if the path begins with a collected one, else 1. An empty "Disallow:" lifts those before it. */
ZARN_API BooleanT ftRobotsPermissionGranted(const RobotsT* parser, const char* path);

/* The same for all that follows the host name of a URL, or for "/" if no slash does. */
ZARN_API BooleanT ftRobotsPermissionGrantedFullURL(const RobotsT* parser, const char* url);

/* Writes the collected paths, newest first, as a NUL-terminated robots.txt of one record, which a
 * parser with the same name reads as granting the same. An empty path, which lifts those before
 * it, is left out with them. The record is for "*" when the robot's name would not stand on one
 * line or would not name it there, as when it has none. The buffer holds ftRobotsTxtLength
 * bytes. */
ZARN_API void ftOutputCompactRobotsTxt(const RobotsT* parser, char* buffer);
ZARN_API unsigned long ftRobotsTxtLength(const RobotsT* parser);

/* The library also exports SHA1Init, SHA1Update, SHA1Final and SHA1Transform, as libmd's <sha1.h>
 * declares them. */

#ifdef __cplusplus
}
#endif

#endif /* ZARN_H */
