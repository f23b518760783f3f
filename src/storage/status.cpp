/*
 * Translates status codes into texts for people, remembers one code on request, and stops the
 * program when an assertion fails. StatusCodeMessage searches a constant table, and GetStatus
 * builds on it to fill a buffer that the caller owns. The remembered code is separate from both:
 * looking up a text neither reads nor changes it. It is the one piece of state here that can
 * change, and the whole program shares it.
 */
#include "storage/status.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// `text` points to a string literal, which lasts as long as the program. That is why the lookups
// can hand the pointer out without copying, and why nobody may free it.
struct MessageT {
  long code;
  const char* text;
};

// Hosts show these texts and may compare them, so even their spelling is part of the interface.
constexpr char kDefaultMessage[] = "No Error.  Everything is working O.K. as far as is known.";
// Rows are found by comparing codes, so their order is free and gaps do no harm. A code that has
// no row is shown with the default text, so a new failure code needs a row here, or hosts will
// tell their users that there is no error.
constexpr MessageT kMessages[] = {
    {kNothingLeft, "After running the optomizer, there is no data left."},
    {kFull, "Whatever you have been working with is full."},
    {kFound, "What you were looking for has been found."},
    {kNotFound, "What you were looking for was not found."},
    {kEndOfVector, "We are at the end of the query vector."},
    {kOk, "No error has occurred that has been detected."},
    {kOutOfMemory,
     "Not enough memory.  Try freeing up some memory by closing down unneeded applications."},
    {kReadOnly, "File is read only."},
    {kReadFailed, "Error reading from file."},
    {kWriteFailed, "Error writing to file.  Check to make sure the disk is ready and has space."},
    {kSeekFailed,
     "We were not able to seek where we wanted to go.  Check that the drive is ready."},
    {kFileNotFound,
     "Not able to find the file.  Check to make sure file exists and that the drive is ready."},
    {kNoSuchDrive, "No such drive.  Change drive specification or buy a new drive."},
    {kFileLocked,
     "The file is locked by another process.  Check to make sure that this file isn't already "
     "being used by another application."},
    {kFileExists, "A file by that name already exists."},
    {kTempDeleteFailed,
     "For some reason the file can't be deleted.  Make sure the file exists and is not being used "
     "by another process."},
    {kOpenFailed,
     "Can't open the file specified.  Make sure the file exists and that the drive is ready."},
    {kCloseFailed, "Can't close the file specified.  Check to make sure the drive is ready."},
    {kNotAnIndex,
     "File is not index file or is corrupt.  For some reason, the file can't be identified as an "
     "index file."},
    {kIndexLocked,
     "Index is locked by another process.  Try closing any other applications which might be using "
     "this same file."},
    {kNoCurrentKey, "No current key. Need to search for a key before asking for the current key."},
    {kEndOfWordList, "End of the wordlist."},
    {kIndexNotLoaded, "The index isn't loaded.  Load the index before doing anything."},
    {kNoCurrentHit, "There isn't a current hit. (Probably no hits were returned."},
    {kBadParameter,
     "The parameter in the expression is malformed.  Check the expression to ensure all the "
     "parameters are correct."},
    {kBadQuery,
     "Something is wrong with the query expression.  Look for errors in the expression."},
    {kMismatchedQuotes,
     "There are mismatched quotes in the query expression.  Check the useage of quotes within the "
     "query expression."},
    {kMismatchedParens, "There are mismatched parens \"(\" in the query expression."},
    {kExtraRightParen, "There is a extra right paren \")\" in the query expression."},
    {kExtraLeftParen, "There is an extra left paren \"(\" in the query expression."},
    {kIncompleteRange, "You need a term on both sides of a range (i.e., X - Y)."},
    {kLeftAngleExpected,
     "A left angle bracket \"<\" is expected in the query expression.  Check the usage of the "
     "angle brackets within the query expression."},
    {kRightAngleExpected,
     "A right angle bracket \">\" is expected in the query expression.  Check the usage of angle "
     "brackets within the query expression."},
    {kOperatorInQuote,
     "The only operators allowed inside a quote are: Or, Left Parentheses and Right Parentheses -- "
     "|,(,)"},
    {kMissingRightQuote, "Missing a right hand quote in the query expression."},
    {kTermNotHex, "The Query Term must be a hex number i.e, 0xffaa."},
    {kIndexEmpty,
     "Before querying the index or otherwise manipulating it, some data needs to be added to it."},
    {kNoRetrievalSession, "The Index Has Not Been Properly Initialized for Searching."},
    {kNoIndexingSession, "The Index Has Not Been Initialized for Indexing."},
    {kCompressionFailed, "The Compression Routines Have Detected an Error."},
    {kGeneralFailure,
     "An error has occured.  Check to make sure the drive is ready, and there is plenty of disk "
     "space and memory."},
    {kNoRecordData, "A Request was made for record data but there is none in the index."},
    {kHitNotInVector, "The hit searched for is not in this query vector"},
    {kDeleteFailed,
     "Unable to delete a file.  (File is probably in use on a system running Windows.)"},
    {kBadKeyLength, "The key length does not conform to the specifications.  (Probably too long)"},
    {kPartitionNotFound, "The index partition specified was not found."},
    {kRecordIDCountMismatch,
     "There are either too few or too many record IDs stored for the number of records indexed."},
    {kRecordDataCountMismatch,
     "There are either too few or too many record infos stored for the number of records indexed."},
};

// Starts as kOk and is changed only by SetErrorCode; the functions that report through a status
// pointer do not set it by themselves.
long rememberedCode = kOk;

}  // namespace

const char* StatusCodeMessage(long code) {
  // A plain walk from the top is enough for a table this short. Should two rows carry the same
  // code, the upper one wins.
  for (const MessageT& message : kMessages) {
    if (message.code == code) return message.text;
  }
  // Reached for unknown codes only. kOk has a row of its own with a different wording, so the two
  // cases can be told apart by their text.
  return kDefaultMessage;
}

const char* GetStatus(long code, char* buffer, unsigned long size) {
  const char* const text = StatusCodeMessage(code);
  // The buffer is optional: with a null pointer or a size of 0 nothing is written. The test for 0
  // also keeps size - 1 from wrapping to a huge count.
  if (buffer && size > 0) {
    std::strncpy(buffer, text, size - 1);
    // strncpy adds no terminator when the text fills the count. With size 5, "File is read only."
    // is copied as four characters, and this line ends it as "File".
    buffer[size - 1] = '\0';
  }
  // Gives the full text even if the buffer received only part of it.
  return text;
}

// One function both sets and gets. Only a `set` of exactly 1 stores the code; with any other
// value, other nonzero ones included, `code` is ignored. The result is the code remembered after
// the call, so a caller who wants the former one must ask before setting.
long SetErrorCode(long code, int set) {
  if (set == 1) rememberedCode = code;
  return rememberedCode;
}

// Does not return. The message goes to stderr before the abort, because abort runs no destructors
// and need not flush open streams, so nothing could be reported afterwards.
void AssertionFailed(const char* file, unsigned line, const char* condition) {
  std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", file, line, condition);
  std::abort();
}
