// Unnamed new files (O_TMPFILE): written whole, stamped, and only then linked under their name.

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform {

namespace {

// Linking an unnamed file needs /proc/self/fd, or CAP_DAC_READ_SEARCH for AT_EMPTY_PATH.
bool CanLinkUnnamed() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

}  // namespace

OpenResult OpenUnnamedBeside(const std::string& path) {
  OpenResult result;
  if (!CanLinkUnnamed()) {
    result.error = EOPNOTSUPP;
    return result;
  }
  const std::string folder = detail::FolderOf(path);
  result.fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (result.fd >= 0) return result;
  // Old kernels and file systems without unnamed files answer with one of these.
  result.error = (errno == EISDIR || errno == EINVAL || errno == ENOTSUP) ? EOPNOTSUPP : errno;
  return result;
}

bool LinkUnnamed(int fd, const std::string& path) {
  const std::string entry = detail::EntryPath(path);
  if (linkat(fd, "", AT_FDCWD, entry.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno != ENOENT && errno != EPERM) return false;  // EEXIST: the name is taken
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, entry.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool SetPermissionsFd(int fd, unsigned mode) { return fchmod(fd, mode & 07777) == 0; }

bool SetTimesFd(int fd, const timespec& mtime, const timespec& atime) {
  const timespec times[2] = {atime, mtime};
  return futimens(fd, times) == 0;
}

}  // namespace dorvalin::platform
