// The append-only journal file: flock on the file itself; a writer that finds the name moved to
// a rewritten file while it waited for the lock opens the new one.

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/fs_paths.h"
#include "platform/journal_file.h"

namespace dorvalin::platform {

namespace {

bool LockExclusive(int fd) {
  int rc;
  while ((rc = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  return rc == 0;
}

// Opens `path` for appending and locks it, making sure the locked file is the one at the name.
// Each new attempt means another process rewrote the file meanwhile, which is progress.
int OpenLocked(const std::string& path, bool& created) {
  for (int attempt = 0; attempt < 10000; ++attempt) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == ENOENT) {
      fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      created = fd >= 0;
      if (fd < 0 && errno == EEXIST) continue;
    }
    if (fd < 0) return -1;
    struct stat opened, named;
    if (LockExclusive(fd) && fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      return fd;
    }
    close(fd);
  }
  return -1;
}

bool SyncFolderOf(const std::string& path) {
  const int dir = open(detail::FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool ok = fsync(dir) == 0;
  close(dir);
  return ok;
}

}  // namespace

bool AppendDurably(const std::string& path, const std::string& bytes) {
  const std::string folder = detail::FolderOf(path);
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 && !MakeSureDirectoryPathExists(path)) return false;
  bool created = false;
  const int fd = OpenLocked(path, created);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fdatasync(fd) == 0;
  close(fd);  // releases the lock
  if (ok && created) ok = SyncFolderOf(path);
  return ok;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) bytes.append(buffer, size_t(n));
  close(fd);
  return n == 0;
}

bool RewriteIfUnchanged(const std::string& path, size_t expectedSize, const std::string& bytes) {
  bool created = false;
  const int fd = OpenLocked(path, created);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && size_t(st.st_size) == expectedSize;
  if (ok) {
    const std::string fresh = path + ".new";
    unlink(fresh.c_str());
    const int out = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ok = out >= 0 && WriteAll(out, bytes.data(), bytes.size()) && fdatasync(out) == 0;
    if (out >= 0) close(out);
    ok = ok && rename(fresh.c_str(), path.c_str()) == 0 && SyncFolderOf(path);
    if (!ok) unlink(fresh.c_str());
  }
  close(fd);
  return ok;
}

}  // namespace dorvalin::platform
