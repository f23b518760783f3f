#pragma once

#include <cstdint>

// The code of an operator or bracket is its own character. The other tokens have these.
constexpr unsigned long kEndOfQuery = 0;  // or an error, which the status tells
constexpr unsigned long TokenNumber = '#';
constexpr unsigned long TokenOperand = '0';
constexpr unsigned long TokenParameter = ':';
constexpr unsigned long TokenMember = 'm';
constexpr unsigned long TokenWithin = 'w';

enum ParameterKindT { kFuzzyParameter = 5, kWindowParameter, kMemberParameter, kWithinParameter };

// Reading query text, which ends with a NUL and is never read beyond it.

const unsigned char* SkipBlanks(const unsigned char* text);

// Reads a run of digits, if any. A number too large for 32 bits comes out too large, not wrapped.
uint64_t ReadDecimal(const unsigned char*& text);

// Whether the term stands for a word that the host removed. It finds nothing.
bool IsPlaceholder(const unsigned char* term);

// Where the hex term or placeholder that begins here ends; null when there is none or it is
// malformed.
const unsigned char* ScanHexTerm(const unsigned char* term);

bool IsTermTooLong(const unsigned char* term);
