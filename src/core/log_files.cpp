#include "core/log_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/path_helpers.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

bool MakeFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = folder.find_last_of(platform::kSep);
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
    return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool IsRegularAt(int dirfd, const std::string& name) {
  struct stat st;
  return fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool AbsentAt(int dirfd, const std::string& name) {
  struct stat st;
  return fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// Moves the regular file `from` to the free name `to`. When something else holds `to`, it is
// left alone and `from`, which cannot move on, goes, so the newer logs still move up.
void ShiftAt(int dirfd, const std::string& from, const std::string& to, bool dropWhenHeld) {
  if (!IsRegularAt(dirfd, from)) return;
  if (AbsentAt(dirfd, to)) {
    (void)renameat2(dirfd, from.c_str(), dirfd, to.c_str(), RENAME_NOREPLACE);
  } else if (dropWhenHeld) {
    (void)unlinkat(dirfd, from.c_str(), 0);
  }
}

// The new log keeps the owner's bits the one before had (a log made read-only stays so).
void KeepOwnerBits(int dirfd, const std::string& name, unsigned mode) {
  if (mode == 0600) return;
  const int fd = openat(dirfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0600);
  if (fd < 0) return;
  (void)fchmod(fd, mode);
  close(fd);
}

}  // namespace

std::string KeptLogPath(const std::string& logPath, int64_t n) {
  return logPath + "." + std::to_string(n);
}

bool MakeLogFolder(const std::string& logPath) {
  const std::string folder = StripSep(GetParentPath(logPath));
  if (folder.empty()) return true;
  if (!MakeFolders(folder)) return false;
  struct stat st;
  if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
      (st.st_mode & 077) != 0)
    (void)chmod(folder.c_str(), st.st_mode & 07700);
  return true;
}

void RotateLogs(const std::string& logPath, int64_t keep) {
  if (logPath.empty()) return;
  keep = std::clamp<int64_t>(keep, 0, kMostKeptLogs);
  const int dirfd =
      open(StripSep(GetParentPath(logPath)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (dirfd < 0) return;
  const std::string name = GetFileName(logPath);
  const auto kept = [&](int64_t n) { return KeptLogPath(name, n); };
  // The oldest kept one makes room for the one before it; those beyond the count go.
  for (int64_t n = std::max<int64_t>(keep, 1); n <= kMostKeptLogs; ++n) {
    if (IsRegularAt(dirfd, kept(n))) (void)unlinkat(dirfd, kept(n).c_str(), 0);
  }
  if (keep > 0) {
    for (int64_t n = keep - 1; n >= 1; --n) ShiftAt(dirfd, kept(n), kept(n + 1), true);
    // The log itself is only ever moved: the restart empties it where it cannot be.
    struct stat st;
    const bool had =
        fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    ShiftAt(dirfd, name, kept(1), false);
    if (had && AbsentAt(dirfd, name)) KeepOwnerBits(dirfd, name, st.st_mode & 0700);
  }
  close(dirfd);
}

}  // namespace dorvalin
