/*
 * Supplies the do-nothing behaviour that a partition class inherits for each operation it does not
 * override. No argument is read or written, so buffers, counts, lengths and the status keep what
 * the caller put there.
 */
#include "read/indexreader.h"

IndexReaderT::~IndexReaderT() = default;

// A caller that reads the counts afterwards must have set them beforehand.
void IndexReaderT::CurrentKey(unsigned char*, unsigned long&, unsigned long&, long*) {}

void IndexReaderT::PreviousKey(unsigned char*, unsigned long&, unsigned long&, long*) {}

void IndexReaderT::NextKey(unsigned char*, unsigned long&, unsigned long&, long*) {}

void IndexReaderT::ReadRecordInfo(unsigned char*, unsigned long, unsigned long*, unsigned long,
                                  ZarnDataCursorT*, long*) {}

void IndexReaderT::ReadMoreRecordInfo(unsigned char*, unsigned long, unsigned long*,
                                      ZarnDataCursorT*, long*) {}

void IndexReaderT::ReadRecordID(unsigned char*, unsigned long, unsigned long*, unsigned long,
                                long*) {}

QueryVectorBaseT* IndexReaderT::FindRecordID(const unsigned char*, const ZarnRecordDeleterT*,
                                             long*) {
  // Null comes back with the status unchanged, so the status alone does not show that there is no
  // vector.
  return nullptr;
}

QueryVectorBaseT* IndexReaderT::ProcessQuery(const unsigned char*, const unsigned char*,
                                             const QueryOptionsT*, const ZarnRecordDeleterT*,
                                             long*) {
  return nullptr;
}
