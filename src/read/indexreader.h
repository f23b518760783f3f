#pragma once

#include <cstdint>

#include "zarn.h"

class FieldMarksT;
class ZarnRecordDeleterT;

// Accompanies a query to every partition.
struct QueryOptionsT {
  uint32_t time = 0;  // evaluation reads neither this nor the next
  uint32_t reserved[6] = {0, 1000, 50, 200, 0, UINT32_MAX};
  FieldMarksT* fieldMarks = nullptr;  // those of the whole index; without it, the partition's own
};

// What an index asks of each of its partitions. These versions do nothing.
class ZARN_API IndexReaderT {
 public:
  virtual void CurrentKey(unsigned char* key, unsigned long& records, unsigned long& hits,
                          long* status);
  virtual void PreviousKey(unsigned char* key, unsigned long& records, unsigned long& hits,
                           long* status);
  virtual void NextKey(unsigned char* key, unsigned long& records, unsigned long& hits,
                       long* status);
  virtual void ReadRecordInfo(unsigned char* buffer, unsigned long size, unsigned long* length,
                              unsigned long record, ZarnDataCursorT* cursor, long* status);
  virtual void ReadMoreRecordInfo(unsigned char* buffer, unsigned long size, unsigned long* length,
                                  ZarnDataCursorT* cursor, long* status);
  virtual void ReadRecordID(unsigned char* buffer, unsigned long size, unsigned long* length,
                            unsigned long record, long* status);
  virtual QueryVectorBaseT* FindRecordID(const unsigned char* hexKey,
                                         const ZarnRecordDeleterT* deleter, long* status);
  virtual QueryVectorBaseT* ProcessQuery(const unsigned char* firstQuery,
                                         const unsigned char* booleanQuery,
                                         const QueryOptionsT* options,
                                         const ZarnRecordDeleterT* deleter, long* status);
  virtual ~IndexReaderT();
};
