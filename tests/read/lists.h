#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "read/hit.h"
#include "read/listinfo.h"
#include "storage/bitstream.h"
#include "support/scratch.h"

using PostingsT = std::vector<TermInstanceT>;

inline bool operator==(const TermInstanceT& a, const TermInstanceT& b) {
  return Place(a) == Place(b) && a.weight == b.weight && a.occurrences == b.occurrences;
}

inline std::ostream& operator<<(std::ostream& out, const TermInstanceT& hit) {
  return out << hit.record << ':' << hit.position << 'x' << hit.occurrences;
}

// What a list of that mode can hold: gaps mostly small and now and then wide, and in word mode
// stretches both of crowded records and of records with one hit.
inline PostingsT RandomPostings(uint32_t mode, size_t count, std::mt19937& random) {
  const auto gap = [&]() -> uint32_t { return 1 + random() % (random() % 50 ? 6 : 1 << 20); };
  PostingsT hits;
  TermInstanceT hit{0, 0, 1.0f, 1};
  for (bool crowded = false; hits.size() < count; hits.push_back(hit)) {
    if (random() % 40 == 0) crowded = !crowded;
    if (mode != WordMode) {
      hit = {hit.record + gap(), 1, 1.0f, mode == IdfMode ? gap() : 1};
    } else if (hit.record == 0 || (!crowded && random() % 3)) {
      hit = {hit.record + gap(), gap(), 1.0f, 1};
    } else {
      hit.position += gap();
    }
  }
  return hits;
}

// The first of them at or after a place.
inline size_t IndexAt(const PostingsT& hits, PlaceT place) {
  return std::ranges::partition_point(hits, [=](auto& hit) { return Place(hit) < place; }) -
         hits.begin();
}

// The bytes that write(bits) puts into a stream.
template <class Write>
std::string Coded(Write write, BioT& bits) {
  std::vector<unsigned char> buffer(1 << 18);
  bits.Start(buffer.data(), buffer.size(), nullptr);
  write(bits);
  bits.EndUnit();
  EXPECT_TRUE(bits.Ok());
  return std::string(AsText(buffer.data(), bits.UnitLength()));
}

template <class Write>
std::string Coded(Write write) {
  BioT bits;
  return Coded(write, bits);
}

// Keeps one coded list where a partition would: inline when it is short, else in a file.
class ListFixtureT : public testing::Test {
 protected:
  static constexpr uint32_t kListStart = 13;

  WordIndexInfoT Store(std::string coded, uint32_t entries, uint32_t mode = WordMode) {
    bytes = std::move(coded);
    WordIndexInfoT info{
        .hitCount = entries, .recordCount = entries, .entryCount = entries, .indexMode = mode};
    if (bytes.size() <= 200) {
      info.inlineData = AsBytes(bytes.data());
      info.inlineLength = bytes.size();
    } else {
      file.Delete();
      EXPECT_TRUE(file.Open(kCreateFile) && file.Seek(kListStart) &&
                  file.Write(bytes.data(), bytes.size()) && file.Flush());
      info.fileOffset = kListStart;
    }
    return info;
  }

  ScratchT scratch;
  FileClassT file{scratch.Path("lists").c_str()};
  std::string bytes;
  std::mt19937 random{1};
  long status = kOk;
};
