// Scans a tree as a run would and then looks at every entry once (lstat), as the driver does;
// prints the entry count and the peak resident memory. bench/scan times it against find.

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "engine/folder_scan.h"
#include "platform/fs.h"

namespace {

class CountingObserver : public dorvalin::ScanObserver {
 public:
  void FolderUnreadable(const std::string& folder, int error) override {
    std::fprintf(stderr, "unreadable: %s (%d)\n", folder.c_str(), error);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_scan FOLDER [EXCLUDE]\n");
    return 2;
  }
  CountingObserver observer;
  bool recurse = true;
  const dorvalin::EntryList entries =
      dorvalin::ScanFolder(argv[1], argc > 2 ? argv[2] : "", true, nullptr, recurse, observer);
  uint64_t bytes = 0;
  size_t missing = 0;
  for (const std::string& entry : entries) {
    const dorvalin::platform::FileStatus status = dorvalin::platform::StatEntry(entry);
    if (status.Exists()) bytes += status.size; else ++missing;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%zu entries, %llu bytes, %zu not found, peak RSS %ld KiB\n", entries.size(),
              static_cast<unsigned long long>(bytes), missing, usage.ru_maxrss);
  return 0;
}
