#pragma once
// Path pieces used inside the platform layer only. A path naming an entry is used without its
// trailing separators, so that the kernel never resolves "link/" to what the link points to.

#include <string>

#include "platform/fs.h"

namespace dorvalin::platform::detail {

// Returns `path` without trailing separators; "/" stays "/".
inline std::string EntryPath(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == kSep) --end;
  return path.substr(0, end);
}

// Returns the folder holding the entry `path` ("." for a bare name, "/" for "/name").
inline std::string FolderOf(const std::string& path) {
  const std::string entry = EntryPath(path);
  const size_t slash = entry.rfind(kSep);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return std::string(1, kSep);
  return entry.substr(0, slash);
}

// Returns the last name of the entry `path`.
inline std::string NameOf(const std::string& path) {
  const std::string entry = EntryPath(path);
  const size_t slash = entry.rfind(kSep);
  return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

// Returns `folder` + separator + `name`, without doubling the separator.
inline std::string Join(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  if (!folder.empty() && folder.back() == kSep) return folder + name;
  return folder + kSep + name;
}

}  // namespace dorvalin::platform::detail
