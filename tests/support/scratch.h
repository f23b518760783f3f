#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "storage/filetables.h"

// A directory for one test. The library's temporary files go to a folder of their own inside it,
// and the test fails if any is left there.
class ScratchT {
 public:
  ScratchT() {
    root_ = std::filesystem::temp_directory_path() / "zarn-XXXXXX";
    if (!mkdtemp(root_.data())) std::abort();
    std::filesystem::create_directory(TempDirectory());
    TempDirectory().copy(__1234TempTempFileNamePosition, kMaxPathLength);
    __1234TempTempFileNamePosition[TempDirectory().size()] = '\0';
  }
  ScratchT(const ScratchT&) = delete;
  ~ScratchT() {
    EXPECT_EQ(TempFileCount(), 0) << "temporary files were left behind";
    __1234TempTempFileNamePosition[0] = '\0';
    std::filesystem::remove_all(root_);
  }

  std::string Path(std::string_view name = "") const { return root_ + "/" + std::string(name); }
  std::string TempDirectory() const { return Path("tmp/"); }
  long TempFileCount() const {
    return std::distance(std::filesystem::directory_iterator(TempDirectory()), {});
  }

 private:
  std::string root_;
};

// For tests that make files by the hundred thousand. A TMPDIR that is set already holds.
inline void PreferScratchInMemory() {
  constexpr char kInMemory[] = "/dev/shm";
  if (access(kInMemory, W_OK) == 0) setenv("TMPDIR", kInMemory, /*overwrite=*/0);
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes as upper-case pairs, "2A 30", for comparing stored forms.
inline std::string Hex(std::string_view bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    if (!text.empty()) text += ' ';
    text += "0123456789ABCDEF"[byte >> 4];
    text += "0123456789ABCDEF"[byte & 15];
  }
  return text;
}
