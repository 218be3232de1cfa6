// Renaming without replacing, removing our own partial files, and making writes durable.

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform {

namespace {

// For a file system without RENAME_NOREPLACE: a hard link fails when the name is taken, and a
// rename over an empty folder we have just made (mkdir is exclusive) can only replace that one.
bool RenameExclusiveFallback(const std::string& from, const std::string& to) {
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (unlink(from.c_str()) == 0) return true;
    const int error = errno;
    unlink(to.c_str());  // our second name; the entry itself stays at `from`
    errno = error;
    return false;
  }
  if (mkdir(to.c_str(), 0700) != 0) return false;
  if (rename(from.c_str(), to.c_str()) == 0) return true;  // fails unless `to` is still empty
  const int error = errno;
  rmdir(to.c_str());
  errno = error;
  return false;
}

}  // namespace

bool RemoveOwnFile(const std::string& path) {
  return unlink(detail::EntryPath(path).c_str()) == 0 || errno == ENOENT;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  const std::string source = detail::EntryPath(from);
  const std::string target = detail::EntryPath(to);
  if (syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(),
              RENAME_NOREPLACE) == 0) {
    return true;
  }
  // EINVAL also comes from a file system that lacks the flag; never fall back to a plain
  // rename, which would replace whatever is at `to`.
  if (errno != EINVAL && errno != ENOSYS) return false;
  return RenameExclusiveFallback(source, target);
}

bool SyncFileSystemOf(const std::string& path) {
  const std::string entry = detail::EntryPath(path);
  struct stat st;
  // Only a folder is opened itself (a FIFO or a device is not opened at all); otherwise its
  // folder, which lies on the same file system.
  const bool folder = lstat(entry.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  const std::string openPath = folder ? entry : detail::FolderOf(entry);
  const int fd = open(openPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = syncfs(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace dorvalin::platform
