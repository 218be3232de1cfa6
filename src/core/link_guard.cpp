#include "core/link_guard.h"

#include "core/path_helpers.h"
#include "platform/fs.h"

namespace dorvalin {

bool LinkGuard::FolderIsSafe(const std::string& root, const std::string& path) {
  const std::string folder = GetParentPath(path);
  if (folder.empty() || folder == m_lastSafe) return true;
  // A folder outside the root is a root the user named, which may itself be a link.
  if (root.empty() || folder.compare(0, root.size(), root) != 0) return true;
  const size_t start = root.size();
  // Check every folder from just below the root down to the file's own folder.
  for (size_t i = start; i < folder.size(); ++i) {
    if (folder[i] != kSep || i == 0) continue;
    platform::FileStatus st = platform::StatEntry(folder.substr(0, i));
    if (st.kind == platform::EntryKind::Missing) break;  // the rest will be created
    if (st.kind != platform::EntryKind::Folder) return false;
  }
  m_lastSafe = folder;
  return true;
}

}  // namespace dorvalin
