#pragma once

#include "zarn.h"

// A query has three forms. A person types the long one: "red AND fox*". The short one has only
// operator characters: "red & fox*". The engine reads the hex one: "0x726564 & 0x666f78*".
// Neither conversion judges the query; what is malformed is reported when it is run.

// Long form to short, in place. AND, OR, NOT and NEAR between blanks, and W/n after one, become
// operators, and each run of blanks becomes one. NEAR stands for `near` words, at most 99.
ZARN_API void LongQueryToShortQuery(unsigned char* query, unsigned long near);

// Short form to hex. The destination needs room for four bytes per source byte, plus one.
ZARN_API void QueryConvert(const unsigned char* source, unsigned char* destination);
