#pragma once

#include <string>
#include <string_view>

#include "storage/fileclas.h"
#include "storage/pstring.h"
#include "support/scratch.h"

inline KeyT Key(std::string_view text) {
  KeyT key;
  EXPECT_TRUE(key.Append(text));
  return key;
}

// Bytes in which any stretch tells where it came from.
inline std::string Noise(size_t length) {
  std::string bytes(length, 0);
  for (uint32_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
  return bytes;
}

// The next n bytes, or "failed".
inline std::string Take(FileClassT& file, size_t n) {
  std::string bytes(n, 0);
  return file.Read(bytes.data(), n) ? bytes : "failed";
}

inline bool Put(FileClassT& file, std::string_view bytes) {
  return file.Write(bytes.data(), bytes.size());
}

// A test with one file of its own.
class FileFixtureT : public testing::Test {
 protected:
  void OpenWith(std::string_view bytes, int mode = kUpdateFile) {
    file.Delete();
    WriteWholeFile(path, bytes);
    ASSERT_TRUE(file.Open(mode));
  }
  std::string Stored() {
    EXPECT_TRUE(file.Flush());
    return ReadWholeFile(path);
  }

  ScratchT scratch;
  const std::string path = scratch.Path("file");
  FileClassT file{path.c_str()};
};
