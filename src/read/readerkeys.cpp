// Finding and walking the keys of a partition.
#include <algorithm>

#include "read/reader.h"
#include "storage/pstring.h"

// The file is null until ReadHeader has been given one, so a reader that was never opened has no
// keys.
bool PartitionReaderT::HasKeys() const { return partitionFile && !dictionary_.IsEmpty(); }

// Loads at most once for each header, as ReadHeader clears the mark. A failed load leaves the mark
// false, so the next call tries again.
bool PartitionReaderT::LoadDictionary() {
  dictionaryLoaded_ = dictionaryLoaded_ || (partitionFile && dictionary_.LoadTree());
  return dictionaryLoaded_;
}

void PartitionReaderT::FindKey(const unsigned char* key, BooleanT& found, unsigned long& records,
                               unsigned long& hits, long* status) {
  if (!LoadDictionary()) return Fail(status, kGeneralFailure);
  if (!HasKeys()) return Fail(status, kEmptyDictionary);
  // Cleared before the search, because the search moves the cursor that the old key came from.
  // After a tree error the reader stands on no key.
  currentKey = nullptr;
  const int result = dictionary_.FindKey(&dictionaryCursor_, key);
  if (result == kTreeError) return Fail(status, kGeneralFailure);
  currentKey = dictionaryCursor_.Key();
  found = result == kExactKey;
  // On a miss the reader stands on a neighbouring key, but wordInfo still describes whichever
  // entry was decoded last.
  if (!found) return;
  if (!DecodeWordInformation()) return Fail(status, kReadFailed);
  records = wordInfo.recordCount;
  hits = wordInfo.hitCount;
}

// A result of 0 covers a dictionary that does not load, a number with no key, and an entry that
// does not decode. In the last case the reader already stands on the key. The length given counts
// the type byte.
long PartitionReaderT::FindNthKey(unsigned char* key, unsigned long& length, unsigned long n) {
  currentKey = nullptr;
  if (!LoadDictionary() || !dictionary_.GetNthKey(&dictionaryCursor_, n)) return 0;
  currentKey = dictionaryCursor_.Key();
  if (!DecodeWordInformation()) return 0;
  CopyKey(key, currentKey);
  length = key[0];
  return kFound;
}

// False at either end of the dictionary, and with a status on failure.
bool PartitionReaderT::Step(bool forward, long* status) {
  if (!currentKey) return Failure(status, kNoCurrentKey);
  const int result = forward ? dictionary_.NextKey(&dictionaryCursor_)
                             : dictionary_.PreviousKey(&dictionaryCursor_);
  // Taken again from the cursor after every step, even one that ran off an end; only a tree error
  // leaves the reader without a key. Running off an end does not touch the status, which is how
  // callers tell it from a failure.
  currentKey = result == kTreeError ? nullptr : dictionaryCursor_.Key();
  if (result == kTreeError) *status = kGeneralFailure;
  return result == kTreeOk;
}

bool PartitionReaderT::NextKeyOfAnyType(long* status) {
  if (!Step(true, status)) return false;
  if (!DecodeWordInformation()) return Failure(status, kReadFailed);
  return true;
}

void PartitionReaderT::CurrentKey(unsigned char* key, unsigned long& records, unsigned long& hits,
                                  long* status) {
  if (!currentKey) return Fail(status, kNoCurrentKey);
  // Decoded on every call, since StepWalk can move the reader without decoding and wordInfo may
  // belong to another key.
  if (!DecodeWordInformation()) return Fail(status, kReadFailed);
  // Drops the type byte: a stored key of length 4, holding its type and then "cat", comes out as
  // 3, "cat" and a NUL.
  key[0] = currentKey[0] - 1;
  std::copy_n(currentKey + 2, key[0], key + 1);
  key[1 + key[0]] = '\0';
  records = wordInfo.recordCount;
  hits = wordInfo.hitCount;
}

void PartitionReaderT::StepToWord(bool forward, unsigned char* key, unsigned long& records,
                                  unsigned long& hits, long* status) {
  // Step overwrites this only when it fails. One Fail thus serves three cases: a real failure with
  // its own code, the end of the dictionary, and a key that is not a word, the last two as
  // kEndOfWordList.
  long ending = kEndOfWordList;
  if (!Step(forward, &ending) || currentKey[1] != kWordKeyType) return Fail(status, ending);
  CurrentKey(key, records, hits, status);
}

void PartitionReaderT::NextKey(unsigned char* key, unsigned long& records, unsigned long& hits,
                               long* status) {
  StepToWord(true, key, records, hits, status);
}

void PartitionReaderT::PreviousKey(unsigned char* key, unsigned long& records, unsigned long& hits,
                                   long* status) {
  StepToWord(false, key, records, hits, status);
}

void PartitionReaderT::DF_FindKey(void*, unsigned char* key, unsigned long& length, long* status) {
  *status = kOk;
  // No key is longer than this, so the bytes beyond it hardly matter to where the walk starts.
  KeyT sought;
  sought.Append(AsText(key, std::min<size_t>(length, kMaxKeyLength)));
  BooleanT found;
  unsigned long records;
  unsigned long hits;
  // Only the place matters, so the counts and the found flag are thrown away. When the key is
  // missing, the walk starts from where the search came to rest. FindKey does not clear the
  // status, hence the kOk above.
  FindKey(sought.Bytes(), found, records, hits, status);
}

void PartitionReaderT::DF_CurrentKey(void*, unsigned char* key, unsigned long& length,
                                     long* status) {
  if (!currentKey) return Fail(status, kNoCurrentKey);
  *status = kOk;
  // Unlike CurrentKey, this keeps the type byte and writes neither a length prefix nor a NUL: the
  // word "cat" gives 4 bytes.
  length = currentKey[0];
  std::copy_n(currentKey + 1, length, key);
}

// A wildcard passes most keys by, so their entries are not decoded here.
void PartitionReaderT::StepWalk(bool forward, unsigned char* key, unsigned long& length,
                                long* status) {
  *status = kNotFound;
  // kNotFound stands at either end and on a key that is not a word. Step replaces it on failure,
  // and DF_CurrentKey with kOk on success.
  if (Step(forward, status) && currentKey[1] == kWordKeyType) {
    DF_CurrentKey(nullptr, key, length, status);
  }
}

void PartitionReaderT::DF_NextKey(void*, unsigned char* key, unsigned long& length, long* status) {
  StepWalk(true, key, length, status);
}

void PartitionReaderT::DF_PreviousKey(void*, unsigned char* key, unsigned long& length,
                                      long* status) {
  StepWalk(false, key, length, status);
}
