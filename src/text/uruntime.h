#pragma once

#include "zarn.h"

// What a Snowball stemmer runs on, for words of 16-bit units.
//
// A runtime string points at its first unit. The two ints before that hold its capacity and its
// size, and there is room for one unit more than the capacity.

extern "C" {

// A word being stemmed.
struct USN_env {
  unsigned short* p;  // the word, a runtime string
  int c;              // the cursor
  int a;              // the stemmer's own
  int l;              // how far forward the cursor may go: the length of the word
  int lb;             // how far back it may go
  int bra;            // the slice is p[bra..ket)
  int ket;
  int S_size;
  int I_size;
  int B_size;
  unsigned short** S;  // the stemmer's own strings, integers and booleans
  int* I;
  unsigned short* B;
};

// An entry of a table of affixes. A forward table is sorted by its strings, and a backward table by
// its strings read from their ends.
struct uamong {
  int size;
  const unsigned short* string;
  int substring;  // the longest other entry that this one begins (backward: ends) with, or -1
  int result;     // what a search gives when it finds this entry
  int (*routine)(USN_env*);  // if not null, must give non-zero for the entry to count
};

// ---- Environments and strings. Null means that memory ran out; a string passed in then stays
// the caller's, unchanged.

ZARN_API USN_env* USN_create_env(int strings, int integers, int booleans);
ZARN_API void USN_close_env(USN_env* env);

ZARN_API unsigned short* ucreate_s();
ZARN_API void ulose_s(unsigned short* s);

// Moves a string to a block with room to spare beyond n units. The caller sets its size.
ZARN_API unsigned short* uincrease_size(unsigned short* s, int n);

// Copy the slice, or the whole word, into s. They return s, which has moved if it had to grow.
ZARN_API unsigned short* uslice_to(USN_env* env, unsigned short* s);
ZARN_API unsigned short* uassign_to(USN_env* env, unsigned short* s);

// ---- Changes to the word. Each returns by how much the word grew; when memory runs out, the word
// stays as it was. Those ending in _v take a runtime string. A slice that does not lie within the
// word is a fault of the stemmer, and ends the process.

ZARN_API int USN_set_current(USN_env* env, int n, const unsigned short* s);
ZARN_API int ureplace_s(USN_env* env, int from, int to, int n, const unsigned short* s);
ZARN_API int uslice_from_s(USN_env* env, int n, const unsigned short* s);
ZARN_API int uslice_from_v(USN_env* env, const unsigned short* s);
ZARN_API int uslice_del(USN_env* env);

// As ureplace_s, but the slice moves along with the units that it marks.
ZARN_API int uinsert_s(USN_env* env, int from, int to, int n, const unsigned short* s);
ZARN_API int uinsert_v(USN_env* env, int from, int to, const unsigned short* s);

// ---- Tests of what follows the cursor or, with _b, of what comes before it. Each gives 1 and
// moves the cursor over what it matched, or gives 0.

// A group is a bitmap of the units from `low` to `high`, least significant bit first.
ZARN_API int uin_grouping(USN_env* env, const unsigned char* group, int low, int high);
ZARN_API int uin_grouping_b(USN_env* env, const unsigned char* group, int low, int high);
ZARN_API int uout_grouping(USN_env* env, const unsigned char* group, int low, int high);
ZARN_API int uout_grouping_b(USN_env* env, const unsigned char* group, int low, int high);

ZARN_API int uin_range(USN_env* env, int low, int high);
ZARN_API int uin_range_b(USN_env* env, int low, int high);
ZARN_API int uout_range(USN_env* env, int low, int high);
ZARN_API int uout_range_b(USN_env* env, int low, int high);

ZARN_API int ueq_s(USN_env* env, int n, const unsigned short* s);
ZARN_API int ueq_s_b(USN_env* env, int n, const unsigned short* s);
ZARN_API int ueq_v(USN_env* env, const unsigned short* s);
ZARN_API int ueq_v_b(USN_env* env, const unsigned short* s);

// These give the result of the longest entry that matches, in place of 1.
ZARN_API int ufind_among(USN_env* env, const uamong* table, int count);
ZARN_API int ufind_among_b(USN_env* env, const uamong* table, int count);

// Prints the word with its limits "{}", slice "[]" and cursor "|", after `number` and `line` unless
// the number is negative.
ZARN_API void udebug(USN_env* env, int number, int line);
}

constexpr int kNoSubstring = -1;

inline int UStringSize(const unsigned short* s) { return reinterpret_cast<const int*>(s)[-1]; }
