/*
 * Builds an index in a fresh process, so that the peak of memory belongs to that index alone.
 * MeasureIndexing starts this program again, and the child runs RunIndexingProcess, which leaves
 * its time and added memory in a report file. The parent waits for it, reads the report and adds
 * up the sizes of the index files itself.
 */
#include "indexing.h"

#include <sys/wait.h>
#include <unistd.h>
#include <zarn.h>

#include <filesystem>

#include "engine.h"

namespace {

constexpr double kKibi = 1024;

double StatusMiB(std::string_view name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The kernel gives kB, and stod stops before the unit: "VmRSS: 2048 kB" makes 2.
    if (line.starts_with(name)) return std::stod(line.substr(name.size())) / kKibi;
  }
  throw std::runtime_error("cannot read the size of the process");
}

// Beside the directory and not in it, so the report does not count as disk space.
std::string ReportIn(const std::string& directory) { return directory + ".report"; }

}  // namespace

void RunIndexingProcess(std::span<char*> arguments) {
  const std::string engine = arguments[0];
  const TextT text{arguments[1], std::stoi(arguments[2])};
  const std::string directory = arguments[3];
  const double before = StatusMiB("VmRSS:");
  const double seconds = Seconds([&] {
    if (engine == "Zarn") IndexWithZarn(text, directory, WordMode);
    if (engine == "FTS5") IndexWithFts5(text, directory);
    if (engine == "Xapian") IndexWithXapian(text, directory);
  });
  const double added = StatusMiB("VmHWM:") - before;
  std::ofstream(ReportIn(directory)) << seconds << ' ' << added;
}

IndexingT MeasureIndexing(const std::string& engine, const TextT& text,
                          const std::string& directory) {
  std::filesystem::remove_all(directory);
  std::filesystem::create_directory(directory);
  const pid_t child = fork();
  if (child == 0) {
    execl("/proc/self/exe", "bench", kIndexingArgument.data(), engine.c_str(), text.path.c_str(),
          std::to_string(text.copies).c_str(), directory.c_str(), nullptr);
    // Reached only if execl fails; it leaves the parent's buffered output and exit handlers alone.
    _exit(EXIT_FAILURE);
  }
  int ending = 0;
  IndexingT result;
  if (child < 0 || waitpid(child, &ending, 0) != child || ending != 0 ||
      !(std::ifstream(ReportIn(directory)) >> result.seconds >> result.addedMiB)) {
    throw std::runtime_error(engine + " failed to index " + text.path);
  }
  for (const auto& file : std::filesystem::directory_iterator(directory)) {
    result.diskMiB += static_cast<double>(file.file_size()) / kKibi / kKibi;
  }
  return result;
}
