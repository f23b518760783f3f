#pragma once

#include <cstdint>

#include "storage/options.h"

constexpr unsigned kPathBufferSize = 4096;

// What kind of index to create, as ftSetIndexCreationParams builds it up.
class IndexCreationParametersT {
 public:
  // `value` is read only for the codes that need one.
  void Set(unsigned long code, const void* value);

  // The options to store: variable data with no pointer width gets the narrow one.
  IndexOptionBlock CompleteOptions() const;

  IndexOptionBlock optionBlock;
  uint32_t fixedRecordDataSize = 0;
  uint16_t fixedRecordIDSize = 0;
  uint32_t indexType = 0;
  char path[kPathBufferSize] = {};
  uint32_t setCount = 0;
};
