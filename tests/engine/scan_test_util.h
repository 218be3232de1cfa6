#pragma once
// Shared by the scan tests: an observer that records what the scan said, and ways to read an
// entry list independently of the order in which the file system returns the names of a folder.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/folder_scan.h"

namespace dorvalin::testing {

class RecordingObserver : public ScanObserver {
 public:
  void Yield() override { ++yields; }
  void FolderUnreadable(const std::string& folder, int error) override {
    unreadable.emplace_back(folder, error);
  }
  int yields = 0;
  std::vector<std::pair<std::string, int>> unreadable;
};

// Returns the entries with `root` cut off the front.
inline std::vector<std::string> Relative(const EntryList& entries, const std::string& root) {
  std::vector<std::string> result;
  for (const std::string& entry : entries)
    result.push_back(entry.compare(0, root.size(), root) == 0 ? entry.substr(root.size())
                                                               : "OUTSIDE:" + entry);
  return result;
}

inline std::vector<std::string> Sorted(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The files of one folder stand together in the list, in the file system's order; sorting each
// such run makes the list comparable while every other part of the order is kept.
inline std::vector<std::string> SortFileRuns(std::vector<std::string> entries) {
  const auto parent = [](const std::string& e) { return e.substr(0, e.rfind('/') + 1); };
  const auto isFile = [](const std::string& e) { return e.empty() || e.back() != '/'; };
  size_t i = 0;
  while (i < entries.size()) {
    size_t j = i;
    while (j < entries.size() && isFile(entries[j]) && parent(entries[j]) == parent(entries[i]))
      ++j;
    if (j > i + 1) std::sort(entries.begin() + i, entries.begin() + j);
    i = std::max(j, i + 1);
  }
  return entries;
}

}  // namespace dorvalin::testing
