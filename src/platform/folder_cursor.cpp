#include "platform/folder_cursor.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvalin::platform {

void FolderCursor::Forget() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_folder.clear();
}

FileStatus FolderCursor::Stat(const std::string& path) {
  const size_t sep = path.rfind(kSep);
  // A root, a folder entry or a bare name: the plain lstat.
  if (sep == std::string::npos || sep == 0 || sep + 1 == path.size()) return StatEntry(path);
  if (m_fd < 0 || m_folder.size() != sep || path.compare(0, sep, m_folder) != 0) {
    Forget();
    const std::string folder = path.substr(0, sep);
    m_fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A folder that is missing or cannot be searched: its path tells the kind of trouble.
    if (m_fd < 0) return StatEntry(path);
    m_folder = folder;
  }
  struct stat st;
  if (fstatat(m_fd, path.c_str() + sep + 1, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return StatFromError(errno);
  return StatFromStat(st);
}

}  // namespace dorvalin::platform
