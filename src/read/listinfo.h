#pragma once

#include <cstdint>

#include "storage/fileclas.h"

// Describes one coded list of a partition: what it holds and where its bytes lie.
struct WordIndexInfoT {
  uint32_t hitCount = 0;
  uint32_t recordCount = 0;
  uint32_t entryCount = 0;  // items in the list: hits in word mode, else records
  uint32_t indexMode = 0;
  const unsigned char* inlineData = nullptr;  // null for a list on disk; else borrowed
  uint32_t inlineLength = 0;
  uint32_t onDisk = 0;
  uint32_t fileOffset = 0;

  // A list that reaches beyond either of these is damaged.
  uint32_t fileEnd = kMaxFileLength;
  uint32_t highestRecord = UINT32_MAX;
};
