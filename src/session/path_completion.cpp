#include "session/path_completion.h"

#include <vector>

#include "core/path_helpers.h"
#include "platform/environment.h"
#include "platform/fs.h"

namespace dorvalin {

bool WantsCompletion(const std::string& text) {
  if (text.size() <= 1) return false;
  const char last = text.back();
  if (last == kSep || last == ':' || last == '*') return false;
  return text.find_first_of("*?") == std::string::npos;
}

std::string CompletePath(const std::string& text) {
  const std::string folder = GetParentPath(text);
  const std::string typed = text.substr(folder.size());
  std::string listFolder = folder.empty() ? "." : platform::ExpandHome(folder);
  std::vector<platform::DirEntry> entries;
  int error = 0;
  platform::ListFolder(listFolder, entries, error);
  for (const platform::DirEntry& entry : entries) {
    if (entry.name.compare(0, typed.size(), typed) != 0) continue;
    std::string candidate = folder + entry.name;
    if (IsFolder(platform::ExpandHome(folder.empty() ? entry.name : candidate)))
      candidate = AddBackslash(candidate);
    return candidate;
  }
  return "";
}

}  // namespace dorvalin
