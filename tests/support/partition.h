/*
 * Writes single partitions through an indexing session and reads them back whole, so that a test
 * can compare what went in with the stored lists and bytes. One struct wraps the indexer and turns
 * its calls into returned statuses; the other opens a finished file, reads its header and walks
 * the dictionary from the first key, decoding the list of every key it meets. The two share
 * nothing but the file, so a session must be ended before its partition is read.
 */
#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "read/decompressor.h"
#include "read/reader.h"
#include "support/scratch.h"
#include "write/indexer.h"

// Single partitions, written and read through the classes.

inline WordTypeT WordOf(std::string_view text) {
  // Text longer than kMaxKeyLength is cut there without an error, and length is the number of
  // bytes copied.
  WordTypeT word{};
  word.length = text.copy(reinterpret_cast<char*>(word.text), kMaxKeyLength);
  return word;
}

inline IndexingOptionsT OptionsOf(uint32_t mode, uint32_t flags = 0, uint32_t dataSize = 0,
                                  uint32_t idSize = 0) {
  IndexOptionBlock block;
  block.Set(flags);
  return {mode, block, dataSize, idSize};
}

// A started session whose calls give their status.
struct PartitionSessionT {
  explicit PartitionSessionT(const IndexingOptionsT& options) {
    indexer.StartTextIndexingSession(&options, &status);
  }

  long Word(std::string_view text, unsigned long flags = 0) {
    const WordTypeT word = WordOf(text);
    return Call(&IndexerT::IndexHostWord, &word, flags);
  }
  long Data(std::string_view data) { return Bytes(&IndexerT::StoreRecordData, data); }
  long ID(std::string_view id) { return Bytes(&IndexerT::StoreRecordID, id); }
  long Field(std::string_view name) { return Bytes(&IndexerT::StartField, name); }
  long Next() { return Call(&IndexerT::IncrementRecord, nullptr); }
  long End() { return Call(&IndexerT::EndIndexingSession, nullptr, nullptr, 0); }
  long EndAt(const std::string& path) {
    // The path goes in before the session ends, and it is passed whole, so the directory is left
    // empty.
    indexer.SetFinalIndexDataFileNameAndPosition("", path.c_str());
    return End();
  }

  long Bytes(auto operation, std::string_view bytes, auto... more) {
    return Call(operation, AsBytes(bytes.data()), bytes.size(), more...);
  }
  long Call(auto operation, auto... arguments) {
    // Without the reset, a failure of an earlier call would be returned again by a later one that
    // succeeds.
    status = kOk;
    (indexer.*operation)(arguments..., &status);
    return status;
  }

  // Must stay ahead of the indexer, which is given its address on construction. In the other order
  // this initializer would overwrite what the constructor reported.
  long status = kOk;
  IndexerT indexer{&status};
};

// A record with its position in word mode, its count in idf mode, and 1 in record mode.
using PostingsT = std::vector<std::pair<uint32_t, uint32_t>>;

struct StoredListT {
  uint32_t records = 0;
  uint32_t hits = 0;
  PostingsT postings;

  bool operator==(const StoredListT&) const = default;
  friend void PrintTo(const StoredListT& list, std::ostream* out) {
    *out << list.records << " records, " << list.hits << " hits, "
         << testing::PrintToString(list.postings);
  }
};

using StoredListsT = std::map<std::string, StoredListT>;

// Everything that a partition file holds.
struct StoredPartitionT {
  explicit StoredPartitionT(const std::string& path) : bytes(ReadWholeFile(path)) {
    FileClassT file(path.c_str());
    PartitionReaderT reader(0);
    long status = file.Open(kReadFile) ? kOk : kOpenFailed;
    if (status == kOk) reader.ReadHeader(&file, &status);
    header = reader.header;
    KeyT key;
    unsigned long length;
    bool more = status == kOk && reader.HasKeys() && reader.FindNthKey(key.Bytes(), length, 1);
    // The list is read before the step to the next key. The walk ends on the last key or on an
    // error, and only the status tells these apart.
    for (; more; more = reader.NextKeyOfAnyType(&status)) ReadList(reader);
    EXPECT_EQ(status, kOk);
    // The map holds one entry for each distinct key text, so a key met twice or left out also
    // shows up here.
    EXPECT_EQ(header.wordCount, lists.size());
    EXPECT_EQ(header.partitionEnd, bytes.size());
  }

  std::string HexAt(size_t start, size_t length) const { return Hex(bytes.substr(start, length)); }

  std::string bytes;
  PartitionHeader header;
  StoredListsT lists;
  std::map<std::string, std::string> inlineBytes;  // of the lists that lie in the dictionary

 private:
  void ReadList(const PartitionReaderT& reader) {
    const WordIndexInfoT& info = reader.wordInfo;
    const std::string key(KeyText(reader.currentKey));
    StoredListT& list = lists[key] = {info.recordCount, info.hitCount, {}};
    if (!info.onDisk) inlineBytes[key] = AsText(info.inlineData, info.inlineLength);
    IndexDecompressorT decoder;
    long result = decoder.StartDecompression(reader.partitionFile, info);
    // A failed start skips the loop and reaches the check below, as does a block that cannot be
    // decoded. Only kListEnded is a proper end.
    while (result == kDelivered && (result = decoder.NextBlock()) == kDelivered) {
      for (const TermInstanceT& hit : decoder.Block()) {
        list.postings.emplace_back(hit.record,
                                   info.indexMode == IdfMode ? hit.occurrences : hit.position);
      }
    }
    EXPECT_EQ(result, kListEnded) << key;
  }
};
