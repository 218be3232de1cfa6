// Unnamed new files (O_TMPFILE): written whole, stamped, and only then linked under their name.

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/below.h"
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

OpenResult OpenUnnamedIn(const EntryPlace& beside) {
  OpenResult result;
  if (!CanLinkUnnamed()) {
    result.error = EOPNOTSUPP;
    return result;
  }
  if (!beside.ok()) {
    result.error = beside.error;
    return result;
  }
  if (beside.folder) {
    result.fd = openat(beside.folder->fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  } else {
    const std::string folder = detail::FolderOf(beside.name);
    result.fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  if (result.fd >= 0) return result;
  // Old kernels and file systems without unnamed files answer with one of these.
  result.error = (errno == EISDIR || errno == EINVAL || errno == ENOTSUP) ? EOPNOTSUPP : errno;
  return result;
}

OpenResult OpenUnnamedBeside(const std::string& path) { return OpenUnnamedIn(PlaceOf(path)); }

bool LinkUnnamedAt(int fd, const EntryPlace& place) {
  if (!place.ok()) {
    errno = place.error;
    return false;
  }
  const int dirfd = place.dirfd();
  const char* name = place.name.c_str();
  if (linkat(fd, "", dirfd, name, AT_EMPTY_PATH) == 0) return true;
  if (errno != ENOENT && errno != EPERM) return false;  // EEXIST: the name is taken
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), dirfd, name, AT_SYMLINK_FOLLOW) == 0;
}

bool LinkUnnamed(int fd, const std::string& path) { return LinkUnnamedAt(fd, PlaceOf(path)); }

bool SetPermissionsFd(int fd, unsigned mode) { return fchmod(fd, mode & 07777) == 0; }

bool SetTimesFd(int fd, const timespec& mtime, const timespec& atime) {
  const timespec times[2] = {atime, mtime};
  return futimens(fd, times) == 0;
}

}  // namespace dorvalin::platform
