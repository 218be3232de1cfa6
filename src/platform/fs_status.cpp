// Examining and stamping entries, and listing folders.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

#include "platform/below.h"
#include "platform/fs.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform {

namespace {

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Special;
}

FileStatus FromStat(const struct stat& st) {
  FileStatus status;
  status.kind = KindOfMode(st.st_mode);
  status.size = static_cast<uint64_t>(st.st_size);
  status.mtimeSec = st.st_mtim.tv_sec;
  status.mtime = st.st_mtim;
  status.atime = st.st_atim;
  status.ctime = st.st_ctim;
  status.mode = st.st_mode & 07777;
  status.device = st.st_dev;
  status.inode = st.st_ino;
  status.allocated = uint64_t(st.st_blocks) * 512;
  status.links = st.st_nlink;
  return status;
}

FileStatus FromError(int error) {
  FileStatus status;
  // Only "no such entry" means absent; anything else is a path we could not examine.
  status.kind = (error == ENOENT || error == ENOTDIR) ? EntryKind::Missing : EntryKind::Error;
  status.error = error;
  return status;
}

}  // namespace

FileStatus StatAt(const EntryPlace& place, bool follow) {
  if (!place.ok()) return FromError(place.error);
  if (place.name.empty()) return FromError(ENOENT);
  struct stat st;
  const int rc = fstatat(place.dirfd(), place.name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW);
  return rc == 0 ? FromStat(st) : FromError(errno);
}

FileStatus StatEntry(const std::string& path) { return StatAt(PlaceOf(path), false); }

FileStatus StatFollow(const std::string& path) { return StatAt(PlaceOf(path), true); }

FileStatus StatOpen(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? FromStat(st) : FromError(errno);
}

FileStatus StatFromStat(const struct stat& st) { return FromStat(st); }
FileStatus StatFromError(int error) { return FromError(error); }

namespace {

bool IsFolderFollowing(const std::string& path) {
  return StatFollow(path).kind == EntryKind::Folder;
}

}  // namespace

bool MakeSureDirectoryPathExists(const std::string& path, std::vector<std::string>* made) {
  const size_t last = path.rfind(kSep);
  if (last == std::string::npos) return true;  // a bare name lives in the current folder
  const std::string folder = path.substr(0, last);
  if (folder.empty() || IsFolderFollowing(folder)) return true;
  // mkdir -p: every part in turn; an existing part (or, above a held root, a link to a folder)
  // is passed through. Below a held root each part is made in its parent reached without links.
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != kSep) continue;
    if (folder[i - 1] == kSep) continue;  // doubled separator
    // The last look below decides whether the path is there.
    if (MakeFolder(folder.substr(0, i), 0777) && made) made->push_back(folder.substr(0, i));
  }
  return IsFolderFollowing(folder);
}

bool MakeFolderAt(const EntryPlace& place, unsigned mode) {
  if (!place.ok()) {
    errno = place.error;
    return false;
  }
  return mkdirat(place.dirfd(), place.name.c_str(), mode) == 0;
}

bool MakeFolder(const std::string& path, unsigned mode) {
  return MakeFolderAt(PlaceOf(path), mode);
}

bool SetTimesAt(const EntryPlace& place, const timespec& mtime, const timespec& atime) {
  if (!place.ok()) {
    errno = place.error;
    return false;
  }
  const timespec times[2] = {atime, mtime};
  return utimensat(place.dirfd(), place.name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SetTimes(const std::string& path, const timespec& mtime, const timespec& atime) {
  return SetTimesAt(PlaceOf(path), mtime, atime);
}

bool SetPermissionsAt(const EntryPlace& place, unsigned mode) {
  if (!place.ok()) {
    errno = place.error;
    return false;
  }
  const int dirfd = place.dirfd();
  const char* name = place.name.c_str();
  if (fchmodat(dirfd, name, mode & 07777, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOTSUP) return false;
  // The C library refuses links here, and also any entry when /proc is not mounted.
  struct stat st;
  if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(st.st_mode)) return true;  // links have no bits of their own
  const int fd = openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  const bool ok = fchmod(fd, mode & 07777) == 0;
  close(fd);
  return ok;
}

bool SetPermissions(const std::string& path, unsigned mode) {
  return SetPermissionsAt(PlaceOf(path), mode);
}

namespace {

// Lists the folder open for reading as `fd` (taken over; -1: `error` says why it could not be
// opened).
bool ListOpenFolder(int fd, std::vector<DirEntry>& entries, int& error) {
  entries.clear();
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) {
      error = errno;
      close(fd);
    }
    return false;
  }
  error = 0;
  const int dirFd = dirfd(dir);
  for (;;) {
    errno = 0;
    const dirent* e = readdir(dir);
    if (!e) {
      if (errno != 0 && error == 0) error = errno;
      break;
    }
    const char* name = e->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    DirEntry entry;
    entry.name = name;
    switch (e->d_type) {
      case DT_REG: entry.kind = EntryKind::File; break;
      case DT_DIR: entry.kind = EntryKind::Folder; break;
      case DT_LNK: entry.kind = EntryKind::Link; break;
      case DT_UNKNOWN: {
        struct stat st;
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
          if (errno == ENOENT) continue;  // removed while we read
          // An entry we cannot tell is not left out silently: the folder counts as unreadable.
          if (error == 0) error = errno;
          continue;
        }
        entry.kind = KindOfMode(st.st_mode);
        break;
      }
      default: entry.kind = EntryKind::Special; break;
    }
    entries.push_back(std::move(entry));
  }
  closedir(dir);
  return error == 0;
}

}  // namespace

bool ListFolderIn(const HeldFolder& folder, std::vector<DirEntry>& entries, int& error) {
  const int fd = ReopenFolder(folder);
  error = fd < 0 ? (folder ? errno : EBADF) : 0;
  return ListOpenFolder(fd, entries, error);
}

bool ListFolder(const std::string& folder, std::vector<DirEntry>& entries, int& error) {
  error = 0;
  const int fd = OpenFolderToRead(folder.empty() ? "." : folder, error);
  return ListOpenFolder(fd, entries, error);
}

bool IsMountRoot(const std::string& path) {
  int error = 0;
  const HeldFolder folder = OpenFolder(path, error);
  if (!folder) return false;
  struct statx sx;
  if (statx(folder->fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS, &sx) == 0 &&
      (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)) {
    return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
  // Kernels before 5.8: a folder on another device than its parent, or its own parent ("/").
  struct stat self, parent;
  if (fstat(folder->fd(), &self) != 0 || fstatat(folder->fd(), "..", &parent, 0) != 0) return false;
  return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

uint64_t DeviceOf(const std::string& path) {
  const FileStatus status = StatFollow(path);
  return status.Exists() ? status.device : 0;
}

}  // namespace dorvalin::platform
