/*
 * Rebuilds what a directory would hold after a process is killed or the power fails, by replaying
 * a journal of file events on a starting image. After a kill every event is applied. After a power
 * cut, events that a later sync covers are always applied, and a rule chosen for each image
 * decides on the rest. Events are replayed in journal order, on a fresh copy of the start for each
 * image.
 */
#include "faults/disk.h"

#include <filesystem>
#include <random>

#include "manager/header.h"
#include "support/scratch.h"

namespace {

constexpr int kRandomCuts = 3;

bool ChangesName(const EventT& event) {
  return event.kind == EventT::kCreate || event.kind == EventT::kRemove;
}

// Looks ahead for the first sync that settles the event. A write, a failed sync and then a good
// sync of one file count as not synced. Changes of names wait for a sync of the directory instead.
bool IsSynced(std::span<const EventT> events, size_t i) {
  const EventT& event = events[i];
  for (const EventT& later : events.subspan(i)) {
    if (ChangesName(event)) {
      if (later.kind == EventT::kSyncDirectory) return true;
    } else if (later.file == event.file) {
      if (later.kind == EventT::kSync) return true;
      if (later.kind == EventT::kFailedSync) return false;
    }
  }
  return false;
}

void Apply(const EventT& event, ImageT& image) {
  if (event.kind == EventT::kCreate) image.try_emplace(event.file);
  if (event.kind == EventT::kRemove) image.erase(event.file);
  // If the creation of a file was lost, later events for it have nowhere to go and are dropped.
  if (!image.contains(event.file)) return;
  std::string& bytes = image[event.file];
  if (event.kind == EventT::kTruncate) bytes.resize(event.offset);
  if (event.kind == EventT::kWrite) {
    // A write past the end fills the space between with zeros, as when an earlier write was lost.
    if (bytes.size() < event.offset) bytes.resize(event.offset);
    bytes.replace(event.offset, event.bytes.size(), event.bytes);
  }
}

}  // namespace

ImageT ReadImage(const std::string& directory) {
  ImageT image;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.is_regular_file()) image[entry.path().filename()] = ReadWholeFile(entry.path());
  }
  return image;
}

void WriteImage(const std::string& directory, const ImageT& image) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.is_regular_file()) std::filesystem::remove(entry);
  }
  // The name is joined on directly, so the directory must end with a separator.
  for (const auto& [name, bytes] : image) WriteWholeFile(directory + name, bytes);
}

ImageT ImageAfterKill(ImageT start, std::span<const EventT> events) {
  for (const EventT& event : events) Apply(event, start);
  return start;
}

std::vector<ImageT> ImagesAfterPowerCut(const ImageT& start, std::span<const EventT> events) {
  std::vector<ImageT> images;
  const auto keeping = [&](auto kept) {
    ImageT& image = images.emplace_back(start);
    for (size_t i = 0; i < events.size(); ++i) {
      if (IsSynced(events, i) || kept(events[i])) Apply(events[i], image);
    }
  };
  keeping([](const EventT&) { return false; });
  keeping([](const EventT& event) { return event.offset == kHeaderPosition; });
  keeping([](const EventT& event) { return !ChangesName(event); });
  keeping(ChangesName);
  // Seeded by the journal's length, so a repeated run makes the same choices. The three cuts draw
  // from one generator and so can differ.
  std::mt19937 random(events.size());
  for (int i = 0; i < kRandomCuts; ++i) keeping([&](const EventT&) { return random() % 2; });
  return images;
}
