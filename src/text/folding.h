#pragma once

#include "zarn.h"

// Folding of Latin and Greek letters to their base letters. The functions of the C interface that
// begin with "uc" give the contracts.
ZARN_API void NormalizeChar(unsigned short* ch, BooleanT lower);
ZARN_API void InitializeNormalizationTable(unsigned short* table, unsigned long n, BooleanT lower);
ZARN_API void TableNormalizeChar(const unsigned short* table, unsigned short* ch, unsigned long n);

// Always 1.
ZARN_API BooleanT UIsLatinChar();
