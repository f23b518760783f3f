// Writing a statistics file. Looking words up in one is in statslookup.cpp.
#include "storage/statsdb.h"

#include "storage/bitstream.h"

namespace {

constexpr size_t kWordInfoBufferSize = 100;

}  // namespace

StatsDatabaseT::StatsDatabaseT() = default;
StatsDatabaseT::~StatsDatabaseT() = default;

void StatsDatabaseT::SetOutputFileName(const char* name) {
  if (std::strlen(name) <= kMaxNameLength) outputFileName_ = name;
}

void StatsDatabaseT::Create(const char* name, long* status) {
  Shielded(status, [&] {
    output_ = std::make_unique<FileClassT>(name);
    // The magic word goes first, so that the tree's header comes right behind it, where Open looks
    // for it.
    if (!output_->Open(kCreateFile) || !output_->WriteLong(kStatsDatabaseMagic)) {
      return Fail(status, kOpenFailed);
    }
    writer_.StartSession();
  });
}

void StatsDatabaseT::StartAdditions(long* status) {
  Shielded(status, [&] {
    if (!writer_.StartInsertions(kBTreePageSize)) Fail(status, kGeneralFailure);
  });
}

void StatsDatabaseT::AddKey(const unsigned char* word, unsigned long records, unsigned long hits,
                            long* status) {
  if (word[0] == 0) return;
  unsigned char data[kWordInfoBufferSize];
  unsigned long length = 0;
  if (!EncodeWordInfo(data, &length, records, hits)) return Fail(status, kGeneralFailure);
  if (!writer_.Insert(word, data, length)) Fail(status, kWriteFailed);
}

void StatsDatabaseT::EndAdditions(long* status) {
  // Taking the file out of the member closes this round whatever happens below: the file object is
  // destroyed on return, and a second call finds none and gives kWriteFailed.
  const std::unique_ptr<FileClassT> file = std::move(output_);
  // The steps depend on their order: the blank header is written ahead of the data, and the full
  // one only after the data has been copied.
  if (!file || !writer_.WriteBlankHeader(file.get())) return Fail(status, kWriteFailed);
  if (!writer_.EndInsertions()) return Fail(status, kGeneralFailure);
  if (!writer_.CopyDataToDataFile() || !writer_.WriteFullHeader() || !writer_.EndSession()) {
    return Fail(status, kWriteFailed);
  }
  if (!file->Close()) Fail(status, kCloseFailed);
}

bool StatsDatabaseT::EncodeWordInfo(unsigned char* buffer, unsigned long* length,
                                    unsigned long records, unsigned long hits) const {
  // Both counts are raised to their minimum before coding, so the difference below cannot be
  // negative. Records 0 and hits 0 are stored as 1 and 1.
  const uint32_t storedRecords = std::max(Clamp32(records), 1u);
  const uint32_t storedHits = std::max(Clamp32(hits), storedRecords);
  BioT bits;
  bits.Start(buffer, kWordInfoBufferSize, nullptr);
  bits.PutDelta(storedRecords);
  // Hits are coded as their excess over the records, plus 1 to keep the number above zero: 3
  // records and 7 hits become 3 and 5.
  bits.PutDelta(storedHits - storedRecords + 1);
  bits.EndUnit();
  *length = bits.UnitLength();
  return bits.Ok();
}

// Undoes the coding in the same order, since the hits need the records: 3 and 5 give 5 + 3 - 1 =
// 7. The sum is formed in 64 bits before it is clamped. The counts mean something only if the
// result is true.
bool StatsDatabaseT::DecodeWordInfo(const ReadBTreeCursorT* cursor, unsigned long* records,
                                    unsigned long* hits) const {
  BioT bits;
  bits.Start(cursor->Data() + 1, cursor->Data()[0]);
  bits.TopUp();
  *records = bits.GetDelta();
  *hits = Clamp32(uint64_t{bits.GetDelta()} + *records - 1);
  return bits.Ok();
}
