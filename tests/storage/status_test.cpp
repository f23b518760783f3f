/*
 * Tests the status codes and their texts. StatusCodeMessage turns a code into a text and gives a
 * default sentence for codes that have none, while GetStatus and ftGetStatusMessage also copy the
 * text into the caller's buffer. SetErrorCode keeps one remembered code between calls, and Guarded
 * runs a function and turns a lack of memory into a status. The texts are checked twice, once for
 * being distinct and once word for word.
 */
#include "storage/status.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>

TEST(Status, EveryCodeHasItsOwnTextOrTheDefault) {
  const std::string usual = "No Error.  Everything is working O.K. as far as is known.";
  const std::set<long> without = {-51, -50, -49, -42, -41, -40, -39, -36, -18, 5, 7};
  // The default is in the set from the start, so a code that falls back to it counts as already
  // seen.
  std::set<std::string> seen = {usual};
  for (long code = -51; code <= 7; ++code) {
    // Insertion succeeds only for a text not met before, so two codes that share a text fail here
    // even if neither uses the default.
    EXPECT_EQ(seen.insert(StatusCodeMessage(code)).second, !without.contains(code)) << code;
    EXPECT_EQ(StatusCodeMessage(code) == usual, without.contains(code)) << code;
  }
  // Cut to 32 bits, 1L << 32 would become 0, which has a text of its own. The default shows that
  // the whole value is looked at.
  for (const long code : {LONG_MIN, LONG_MAX, 1L << 32}) EXPECT_EQ(StatusCodeMessage(code), usual);
  EXPECT_STREQ(StatusCodeMessage(-3), "Error reading from file.");
  EXPECT_STREQ(StatusCodeMessage(-24),
               "There is a extra right paren \")\" in the query expression.");
  EXPECT_STREQ(StatusCodeMessage(6), "After running the optomizer, there is no data left.");
}

// Hosts show these texts and may compare them, so each is held to the letter, with its double
// spaces and slips of spelling.
TEST(Status, EachCodeReadsAsItsText) {
  const char* const usual = "No Error.  Everything is working O.K. as far as is known.";
  // Codes without a text of their own are listed too, with the default, so that the table has no
  // gaps from -51 to 6.
  const std::map<long, std::string> texts = {
      {-51, usual},
      {-50, usual},
      {-49, usual},
      {-48,
       "There are either too few or too many record infos stored for the number of records "
       "indexed."},
      {-47,
       "There are either too few or too many record IDs stored for the number of records "
       "indexed."},
      {-46, "The index partition specified was not found."},
      {-45, "The key length does not conform to the specifications.  (Probably too long)"},
      {-44, "Unable to delete a file.  (File is probably in use on a system running Windows.)"},
      {-43, "The hit searched for is not in this query vector"},
      {-42, usual},
      {-41, usual},
      {-40, usual},
      {-39, usual},
      {-38, "A Request was made for record data but there is none in the index."},
      {-37,
       "An error has occured.  Check to make sure the drive is ready, and there is plenty of disk "
       "space and memory."},
      {-36, usual},
      {-35, "The Compression Routines Have Detected an Error."},
      {-34, "The Index Has Not Been Initialized for Indexing."},
      {-33, "The Index Has Not Been Properly Initialized for Searching."},
      {-32,
       "Before querying the index or otherwise manipulating it, some data needs to be added to "
       "it."},
      {-31, "The Query Term must be a hex number i.e, 0xffaa."},
      {-30, "Missing a right hand quote in the query expression."},
      {-29,
       "The only operators allowed inside a quote are: Or, Left Parentheses and Right "
       "Parentheses -- |,(,)"},
      {-28,
       "A right angle bracket \">\" is expected in the query expression.  Check the usage of "
       "angle brackets within the query expression."},
      {-27,
       "A left angle bracket \"<\" is expected in the query expression.  Check the usage of the "
       "angle brackets within the query expression."},
      {-26, "You need a term on both sides of a range (i.e., X - Y)."},
      {-25, "There is an extra left paren \"(\" in the query expression."},
      {-24, "There is a extra right paren \")\" in the query expression."},
      {-23, "There are mismatched parens \"(\" in the query expression."},
      {-22,
       "There are mismatched quotes in the query expression.  Check the useage of quotes within "
       "the query expression."},
      {-21, "Something is wrong with the query expression.  Look for errors in the expression."},
      {-20,
       "The parameter in the expression is malformed.  Check the expression to ensure all the "
       "parameters are correct."},
      {-19, "There isn't a current hit. (Probably no hits were returned."},
      {-18, usual},
      {-17, "The index isn't loaded.  Load the index before doing anything."},
      {-16, "End of the wordlist."},
      {-15, "No current key. Need to search for a key before asking for the current key."},
      {-14,
       "Index is locked by another process.  Try closing any other applications which might be "
       "using this same file."},
      {-13,
       "File is not index file or is corrupt.  For some reason, the file can't be identified as "
       "an index file."},
      {-12, "Can't close the file specified.  Check to make sure the drive is ready."},
      {-11,
       "Can't open the file specified.  Make sure the file exists and that the drive is ready."},
      {-10,
       "For some reason the file can't be deleted.  Make sure the file exists and is not being "
       "used by another process."},
      {-9, "A file by that name already exists."},
      {-8,
       "The file is locked by another process.  Check to make sure that this file isn't already "
       "being used by another application."},
      {-7, "No such drive.  Change drive specification or buy a new drive."},
      {-6,
       "Not able to find the file.  Check to make sure file exists and that the drive is ready."},
      {-5, "We were not able to seek where we wanted to go.  Check that the drive is ready."},
      {-4, "Error writing to file.  Check to make sure the disk is ready and has space."},
      {-3, "Error reading from file."},
      {-2, "File is read only."},
      {-1, "Not enough memory.  Try freeing up some memory by closing down unneeded applications."},
      {0, "No error has occurred that has been detected."},
      {1, "We are at the end of the query vector."},
      {2, "What you were looking for was not found."},
      {3, "What you were looking for has been found."},
      {4, "Whatever you have been working with is full."},
      {5, usual},
      {6, "After running the optomizer, there is no data left."},
  };
  // Through the host's function, which leaves the status alone, and past both ends of the table.
  for (long code = -60; code <= 10; ++code) {
    // Codes missing from the table, such as -60 or 7, must give the default.
    const auto own = texts.find(code);
    const std::string& expected = own == texts.end() ? usual : own->second;
    long status = code;
    // The buffer has to hold the longest text and its closing zero, or the comparison with the
    // full text would fail.
    char buffer[200];
    // The text comes back twice, as the result and in the buffer, and both must agree.
    EXPECT_EQ(ftGetStatusMessage(&status, buffer, sizeof buffer), expected) << code;
    EXPECT_EQ(buffer, expected) << code;
    EXPECT_EQ(status, code);
  }
}

TEST(Status, TextIsCutOrPaddedToTheBuffer) {
  const std::string text = "File is read only.";
  // The text has 18 characters. Size 5 leaves "File" and a zero, 18 loses the full stop, 19 fits
  // exactly, and 25 ends in seven zeros.
  for (const size_t size : {0, 1, 5, 18, 19, 25}) {
    // The filler shows any byte written beyond the given size; with size 0 all 30 must survive.
    std::string buffer(30, '#');
    // The returned text is whole even where the copy is cut.
    EXPECT_EQ(GetStatus(kReadOnly, buffer.data(), size), text);
    std::string expected = text.substr(0, size ? size - 1 : 0);
    // First come zeros up to the given size, at least one unless it is 0, then the untouched
    // filler up to 30.
    expected.resize(size, '\0');
    expected.resize(30, '#');
    EXPECT_EQ(buffer, expected) << size;
  }
  // A null buffer is allowed whatever size is given, and nothing is copied.
  EXPECT_EQ(GetStatus(kReadOnly, nullptr, 10), text);
}

TEST(Status, ACodeIsRememberedOnlyWhenAsked) {
  // The second argument 1 stores the code. With 0 or 2 the new code is ignored and the remembered
  // one comes back, so -4 outlasts both later calls.
  EXPECT_EQ(SetErrorCode(-4, 1), -4);
  EXPECT_EQ(SetErrorCode(-5, 0), -4);
  EXPECT_EQ(SetErrorCode(-5, 2), -4);
}

TEST(Status, TheGuardClearsItAndReportsLackOfMemory) {
  // Starting from a failure shows that the status is reset even when the function itself never
  // touches it.
  long status = kReadFailed;
  EXPECT_EQ(Guarded(&status, [] { return 7; }), 7);
  EXPECT_EQ(status, kOk);
  // The body only throws, so its return type has to be written out; otherwise it would be void and
  // there would be no 0 to return. The exception must not get past Guarded.
  EXPECT_EQ(Guarded(&status, []() -> int { throw std::bad_alloc(); }), 0);
  EXPECT_EQ(status, kOutOfMemory);
}
