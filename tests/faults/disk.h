#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

// A model of what a disk keeps when the power fails. A sector is written whole or not at all. Until
// a file is synced, any of the changes to its bytes may be lost, whatever their order; and until
// the directory is, so may any change to the names in it. What a failed sync should have written,
// no later one is trusted to.

constexpr size_t kSectorSize = 512;

// The files of one directory, by name.
using ImageT = std::map<std::string, std::string>;

ImageT ReadImage(const std::string& directory);
// In place of the files that are there.
void WriteImage(const std::string& directory, const ImageT& image);

struct EventT {
  enum KindT { kWrite, kTruncate, kSync, kFailedSync, kCreate, kRemove, kSyncDirectory };

  KindT kind;
  std::string file;
  size_t offset = 0;       // of a write, or the length that a file is cut to
  std::string bytes = "";  // within one sector, so a torn write is a journal that ends early
};
using JournalT = std::vector<EventT>;

// What a killed process leaves: all that it did.
ImageT ImageAfterKill(ImageT start, std::span<const EventT> events);

// Some of what a power cut can leave. Of the events not yet synced it keeps none; only the base
// file's header; all but the changes of names; only those; and a few chosen by chance.
std::vector<ImageT> ImagesAfterPowerCut(const ImageT& start, std::span<const EventT> events);
