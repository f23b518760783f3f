// The keys that a session makes of words, identifiers, field marks and numbers.
#include <cstring>

#include "storage/numberkey.h"
#include "write/docweight.h"
#include "write/indexer.h"
#include "write/runbuilder.h"

namespace {

// Either flag keeps a word out of the weights, which AddWord gathers from plain words only.
constexpr unsigned long kSpecialFlags = kWordOncePerRun | kWordKeepPosition;
// The sample text is 16 bytes long, so a name may fill all but 16 bytes of a key.
constexpr size_t kMaxNumberNameLength = kMaxKeyLength - std::string_view("NN:16,3221225473").size();

// Steps over the byte that precedes the text in Bytes(), and takes the length from Text() instead.
KeyViewT ViewOf(const KeyT& key) { return ::ViewOf(key.Bytes() + 1, key.Text().size()); }

}  // namespace

// A stored key is the usual case and needs nothing more. Any other result ends the run first, and
// a negative status from that breaks the session. A key that found no room is then tried once
// more; if the new run has no room either, trying again would not help, so the session breaks.
inline void IndexerT::AddKey(KeyViewT key, const WordTypeT* word, unsigned long flags,
                             long* status) {
  int result = builder_->AddKey(key, flags);
  if (result == RunBuilderT::kStored) [[likely]] {
    return;
  }
  builder_->EndIndexRun(word, status);
  if (*status < 0) return Break(status, *status);
  if (result == RunBuilderT::kNoRoom) result = builder_->AddKey(key, flags);
  if (result == RunBuilderT::kNoRoom || result == RunBuilderT::kNotReady) {
    Break(status, kGeneralFailure);
  }
}

// Fields and numbers go straight to AddKey, so only what comes through here counts as a word or
// can reach the weights.
inline void IndexerT::AddWord(KeyViewT key, const WordTypeT* word, unsigned long flags,
                              long* status) {
  wordsIndexed_ = true;
  AddKey(key, word, flags, status);
  // Record mode stores no weights.
  if (weightFile_ && !(flags & kSpecialFlags)) weights_->AddKey(key);
}

void IndexerT::IndexHostWord(const WordTypeT* word, unsigned long flags, long* status) {
  *status = kOk;
  // The word list starts before the empty word, so a key for it would be missing from some walks.
  if (!Accepts(status) || word->length == 0) return;
  // The type byte makes the key one longer than the word, so a word of kMaxKeyLength bytes cannot
  // fit.
  if (word->length == kMaxKeyLength) return Fail(status, kBadKeyLength);
  AddWord({word->text, word->length + 1u, kWordKeyType}, word, flags, status);
}

// Unlike IndexHostWord, this takes a text whose first byte is already the key type.
void IndexerT::IndexWord(const WordTypeT* word, long* status) {
  IndexWordSpecial(word, 0, 0, status);
}

void IndexerT::IndexWordSpecial(const WordTypeT* word, unsigned long flags, unsigned long,
                                long* status) {
  *status = kOk;
  // The text includes its type byte, so a length of 1 can mean a word with no letters. It is
  // passed over with kOk, as is a length of 0.
  const bool emptyWord = word->length == 1 && word->text[0] == kWordKeyType;
  if (!Accepts(status) || word->length == 0 || emptyWord) return;
  AddWord(ViewOf(word->text, word->length), word, flags, status);
}

// Changes the caller's word, which needs room for one more byte: an ID of 5 bytes moves up by one
// and becomes 6 long with its type in front. A second call with the same word would add a second
// type byte.
void IndexerT::IndexRecordID(WordTypeT* id, long* status) {
  if (id->length == 0 || id->length > kMaxNameLength) return Fail(status, kBadKeyLength);
  std::memmove(id->text + 1, id->text, id->length++);
  id->text[0] = kRecordIDKeyType;
  IndexWordSpecial(id, kWordKeepPosition, 0, status);
}

void IndexerT::StartField(const unsigned char* name, unsigned long length, long* status) {
  *status = kOk;
  // A name of unusable length is ignored and leaves kOk, where IndexRecordID would fail.
  if (!Accepts(status) || length == 0 || length > kMaxNameLength) return;
  KeyT key;
  key.Append(AsText(name, length));
  AddKey(ViewOf(key), nullptr, 0, status);
}

// Both marks are stored alike, so only the name that the caller passes can tell an end from a
// start.
void IndexerT::EndField(const unsigned char* name, unsigned long length, long* status) {
  StartField(name, length, status);
}

void IndexerT::IndexNumber(const unsigned char* name, unsigned long length, unsigned long value,
                           long* status) {
  *status = kOk;
  if (length > kMaxNumberNameLength) return Fail(status, kBadKeyLength);
  if (!Fits32(value)) return Fail(status, kBadParameter);
  // Set before the loop, so that level 1 takes a new position and the levels after it keep that
  // one.
  firstNumberKey_ = true;
  for (unsigned level = 1; level <= kNumberLevels && *status >= 0; ++level) {
    KeyT key;
    MakeNumberKey(key, AsText(name, length), level, NumberBlockStart(level, value));
    AddNumberKey(key, status);
  }
}

void IndexerT::IndexNumberInfo(const unsigned char* key, const unsigned char* levelText,
                               long* status) {
  *status = kOk;
  // Both pointers lie in one text, with levelText at or after key. Only the part from levelText on
  // is searched for the closing zero: if it starts 4 bytes in and has 5 characters, the key is 9
  // bytes long.
  const size_t length = (levelText - key) + std::strlen(AsChars(levelText));
  KeyT copy;
  if (length == 0 || !copy.Append(AsText(key, length))) return Fail(status, kBadKeyLength);
  AddNumberKey(copy, status);
}

// The keys of one number share one word position.
void IndexerT::AddNumberKey(const KeyT& key, long* status) {
  const unsigned long flags = firstNumberKey_ ? 0 : kWordKeepPosition;
  firstNumberKey_ = false;
  if (Accepts(status)) AddKey(ViewOf(key), nullptr, flags, status);
}
