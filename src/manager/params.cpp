#include "manager/params.h"

#include <cstring>

namespace {

// The flag that a code sets, and the one that it rules out.
struct FlagChangeT {
  IndexCreationParamCode code;
  uint32_t set;
  uint32_t cleared;
};

constexpr FlagChangeT kFlagChanges[] = {
    {kParamSingleFile, kSingleFileIndexFlag, kDistributedIndexFlag},
    {kParamDistributed, kDistributedIndexFlag, kSingleFileIndexFlag},
    {kParamVariableRecordData, kVariableRecordDataFlag, kFixedRecordDataFlag},
    {kParamFixedRecordData, kFixedRecordDataFlag, kVariableRecordDataFlag},
    {kParamRecordDataPointerLong, kRecordDataPointerLongFlag, kRecordDataPointerOffsetFlag},
    {kParamRecordDataPointerOffset, kRecordDataPointerOffsetFlag, kRecordDataPointerLongFlag},
    {kParamFixedRecordID, kFixedRecordIDFlag, kVariableRecordIDFlag},
    {kParamVariableRecordID, kVariableRecordIDFlag, kFixedRecordIDFlag},
    {kParamRecordIDPointerLong, kRecordIDPointerLongFlag, 0},
    {kParamRecordIDPointerOffset, kRecordIDPointerOffsetFlag, kRecordIDPointerLongFlag},
    {kParamLogWeight, kLogWeightFlag, kMaxTfWeightFlag},
    {kParamMaxTfWeight, kMaxTfWeightFlag, kLogWeightFlag},
};

template <class T>
void CopyValue(T& field, const void* value) {
  std::memcpy(&field, value, sizeof field);
}

// A path that does not fit leaves none, so that no other file is created in its stead.
void CopyPath(char (&path)[kPathBufferSize], const char* value) {
  std::strcpy(path, value && strnlen(value, sizeof path) < sizeof path ? value : "");
}

}  // namespace

void IndexCreationParametersT::Set(unsigned long code, const void* value) {
  setCount = 1;
  for (const FlagChangeT& change : kFlagChanges) {
    if (code == change.code) optionBlock.Set(change.set, change.cleared);
  }
  if (code == kParamVariableRecordData) fixedRecordDataSize = 0;
  if (code == kParamFixedRecordData) CopyValue(fixedRecordDataSize, value);
  if (code == kParamVariableRecordID) fixedRecordIDSize = 0;
  if (code == kParamFixedRecordID) CopyValue(fixedRecordIDSize, value);
  if (code == kParamIndexType) CopyValue(indexType, value);
  if (code == kParamPath) CopyPath(path, static_cast<const char*>(value));
}

IndexOptionBlock IndexCreationParametersT::CompleteOptions() const {
  return WithPointerWidth(optionBlock);
}
