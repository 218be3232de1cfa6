// Renaming without replacing, removing our own partial files, and making writes durable.

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/below.h"
#include "platform/fs.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform {

namespace {

// For a file system without RENAME_NOREPLACE: a hard link fails when the name is taken, and a
// rename over an empty folder we have just made (mkdir is exclusive) can only replace that one.
bool RenameExclusiveFallback(const EntryPlace& from, const EntryPlace& to) {
  const int fromFd = from.dirfd(), toFd = to.dirfd();
  const char* source = from.name.c_str();
  const char* target = to.name.c_str();
  struct stat st;
  if (fstatat(fromFd, source, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    if (linkat(fromFd, source, toFd, target, 0) != 0) return false;
    if (unlinkat(fromFd, source, 0) == 0) return true;
    const int error = errno;
    (void)unlinkat(toFd, target, 0);  // our second name; the entry itself stays at `from`
    errno = error;
    return false;
  }
  if (mkdirat(toFd, target, 0700) != 0) return false;
  if (renameat(fromFd, source, toFd, target) == 0) return true;  // fails unless `to` is empty
  const int error = errno;
  (void)unlinkat(toFd, target, AT_REMOVEDIR);
  errno = error;
  return false;
}

bool PlaceError(const EntryPlace& place) {
  if (place.ok()) return false;
  errno = place.error;
  return true;
}

}  // namespace

bool RemoveOwnFileAt(const EntryPlace& place) {
  if (PlaceError(place)) return false;
  return unlinkat(place.dirfd(), place.name.c_str(), 0) == 0 || errno == ENOENT;
}

bool RemoveOwnFolderAt(const EntryPlace& place) {
  if (PlaceError(place)) return false;
  const bool removed = unlinkat(place.dirfd(), place.name.c_str(), AT_REMOVEDIR) == 0;
  const int error = errno;
  ForgetOpenFolders();
  errno = error;
  return removed;
}

bool RemoveOwnFile(const std::string& path) { return RemoveOwnFileAt(PlaceOf(path)); }

bool RemoveOwnFolder(const std::string& path) { return RemoveOwnFolderAt(PlaceOf(path)); }

bool RenameAt(const EntryPlace& from, const EntryPlace& to) {
  if (PlaceError(from) || PlaceError(to)) return false;
  bool renamed = syscall(SYS_renameat2, from.dirfd(), from.name.c_str(), to.dirfd(),
                         to.name.c_str(), RENAME_NOREPLACE) == 0;
  // EINVAL also comes from a file system that lacks the flag; never fall back to a plain
  // rename, which would replace whatever is at `to`.
  if (!renamed && (errno == EINVAL || errno == ENOSYS)) renamed = RenameExclusiveFallback(from, to);
  const int error = errno;
  if (renamed) ForgetOpenFolders();  // a folder held open may have been the one moved
  errno = error;
  return renamed;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  return RenameAt(PlaceOf(from), PlaceOf(to));
}

bool SyncFileSystemOf(const std::string& path) {
  const EntryPlace place = PlaceOf(path);
  if (PlaceError(place)) return false;
  struct stat st;
  // Only a folder is opened itself (a FIFO or a device is not opened at all); otherwise its
  // folder, which lies on the same file system.
  const bool folder = fstatat(place.dirfd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISDIR(st.st_mode);
  int fd = -1;
  if (folder) {
    fd = openat(place.dirfd(), place.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } else if (place.folder) {
    fd = ReopenFolder(place.folder);
  } else {
    fd = open(detail::FolderOf(place.name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return false;
  const bool ok = syncfs(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace dorvalin::platform
