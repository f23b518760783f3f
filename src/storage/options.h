#pragma once

#include <array>
#include <cstdint>

#include "zarn.h"

constexpr bool IsIndexMode(uint64_t mode) { return mode >= RecordMode && mode <= IdfMode; }

// How the weight of a record is measured, and with it how ranking scores a term.
enum WeightModeT { kNoWeights = 0, kLogWeights = 1, kMaxTfWeights = 2 };

// Stored items of varying length are found through a table of pointers of one of these widths.
constexpr uint32_t kLongPointerSize = 4;
constexpr uint32_t kOffsetPointerSize = 8;

// How the records of an index store one kind of item: their data, or their identifiers.
struct ItemLayoutT {
  bool variable;         // a table of pointers and a section of items
  bool fixed;            // items of one size, in place of the table
  uint32_t pointerSize;  // of the variable layout; 0 when the flags name no width

  bool Stored() const { return variable || fixed; }
};

// The settings that an index is created with. They are copied whole into every header.
struct IndexOptionBlock {
  std::array<uint32_t, 40> words{};  // word 0 holds the IndexCreationFlags; the rest are 0

  bool Has(uint32_t anyOfFlags) const { return (words[0] & anyOfFlags) != 0; }
  void Set(uint32_t flags, uint32_t clearedFlags = 0) {
    words[0] = (words[0] & ~clearedFlags) | flags;
  }

  WeightModeT WeightMode() const {
    if (Has(kMaxTfWeightFlag)) return kMaxTfWeights;
    return Has(kLogWeightFlag) ? kLogWeights : kNoWeights;
  }

  ItemLayoutT RecordDataLayout() const {
    const uint32_t width = Has(kRecordDataPointerOffsetFlag) ? kOffsetPointerSize
                           : Has(kRecordDataPointerLongFlag) ? kLongPointerSize
                                                             : 0;
    return Layout(kVariableRecordDataFlag, kFixedRecordDataFlag, width);
  }

  ItemLayoutT RecordIDLayout() const {
    const uint32_t width = Has(kRecordIDPointerLongFlag) ? kLongPointerSize : kOffsetPointerSize;
    return Layout(kVariableRecordIDFlag, kFixedRecordIDFlag, width);
  }

 private:
  ItemLayoutT Layout(uint32_t variableFlag, uint32_t fixedFlag, uint32_t pointerSize) const {
    return {Has(variableFlag), !Has(variableFlag) && Has(fixedFlag), pointerSize};
  }
};

// Variable record data cannot be found without pointers, so options that name no width get one.
inline IndexOptionBlock WithPointerWidth(IndexOptionBlock options) {
  const ItemLayoutT data = options.RecordDataLayout();
  if (data.variable && data.pointerSize == 0) options.Set(kRecordDataPointerLongFlag);
  return options;
}
