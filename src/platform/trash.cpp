// The freedesktop.org trash, relative to the handle of the entry's folder: the .trashinfo is made
// first (O_EXCL, under a unique name), then the entry is renamed from its folder into files/
// without replacing anything, and the .trashinfo goes again when that rename fails. The entry
// is never copied and nothing is deleted for good; when the trash cannot take it, it stays.

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/below.h"
#include "platform/fs.h"
#include "platform/fs_paths.h"
#include "platform/shell_ops.h"
#include "platform/trash_place.h"

namespace dorvalin::platform {

namespace {

constexpr char kInfoSuffix[] = ".trashinfo";
// A name with no room for ".trashinfo" (and ".2" ...) goes in under its first 200 bytes; its
// .trashinfo names it whole, so it is restored under its own name.
constexpr size_t kShortName = 200;
constexpr int kMaxTries = 1000;

// The first bytes of `name`, not cutting a UTF-8 sequence in two.
std::string ShortName(const std::string& name) {
  size_t end = kShortName;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::string TrashName(const std::string& name, int n) {
  const bool roomy = name.size() + sizeof kInfoSuffix - 1 + 5 <= kNameMax;
  const std::string base = roomy ? name : ShortName(name);
  return n == 1 ? base : base + "." + std::to_string(n);
}

// Creates info/NAME.trashinfo, never replacing one. Returns 0, or the errno.
int WriteInfo(const detail::TrashPlace& trash, const std::string& name, const std::string& text) {
  const std::string info = name + kInfoSuffix;
  const int fd = openat(trash.info->fd(), info.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  const bool written = WriteAll(fd, text.data(), text.size());
  close(fd);
  if (written) return 0;
  (void)unlinkat(trash.info->fd(), info.c_str(), 0);
  return EIO;
}

// The absolute path of the entry as it is now, for its .trashinfo: from its held folder, so a
// root that is a link is named by where it points (where the trash's file manager restores).
std::string AbsolutePath(const EntryPlace& place, const std::string& shown) {
  const std::string folder = PathOfFolder(place.folder);
  if (!folder.empty()) return detail::Join(folder, place.name);
  return shown;
}

// The trash's Path: absolute for the home trash, relative to the volume's top folder there.
std::string InfoPath(const detail::TrashPlace& trash, const std::string& absolute) {
  if (trash.top.empty()) return absolute;
  if (trash.top == "/") return absolute.substr(1);
  return absolute.substr(trash.top.size() + 1);
}

// Renames the entry into files/NAME. A file system with neither RENAME_NOREPLACE nor hard links
// (FAT through FUSE) gets a plain rename: files/ is ours (0700) and NAME is reserved by our own
// .trashinfo made with O_EXCL, so only a free name is taken.
bool RenameIntoTrash(const detail::TrashPlace& trash, const EntryPlace& place,
                     const std::string& name) {
  if (RenameAt(place, PlaceIn(trash.files, name))) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EPERM && errno != EOPNOTSUPP) return false;
  struct stat st;
  if (fstatat(trash.files->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT) return false;
  const bool renamed = renameat(place.dirfd(), place.name.c_str(), trash.files->fd(),
                                name.c_str()) == 0;
  const int error = errno;
  ForgetOpenFolders();
  errno = error;
  return renamed;
}

bool TrashInto(const detail::TrashPlace& trash, const EntryPlace& place,
               const std::string& text, TrashedAs* where) {
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string name = TrashName(place.name, n);
    const int error = WriteInfo(trash, name, text);
    if (error == EEXIST) continue;
    if (error != 0) {
      errno = error;
      return false;
    }
    if (RenameIntoTrash(trash, place, name)) {
      if (where) {
        where->files = detail::Join(PathOfFolder(trash.files), name);
        where->info = detail::Join(PathOfFolder(trash.info), name + kInfoSuffix);
      }
      return true;
    }
    const int renameError = errno;
    (void)unlinkat(trash.info->fd(), (name + kInfoSuffix).c_str(), 0);  // ours, for nothing
    errno = renameError;
    if (renameError != EEXIST) return false;
  }
  return false;
}

// The place of an entry outside the held roots: its folder held by path.
EntryPlace HeldPlace(const std::string& entry) {
  EntryPlace place = PlaceOf(entry);
  if (!place.ok() || place.folder) return place;
  int error = 0;
  place.folder = OpenFolder(detail::FolderOf(entry), error);
  place.name = detail::NameOf(entry);
  place.error = place.folder ? 0 : error;
  return place;
}

}  // namespace

bool TrashAt(const EntryPlace& place, const std::string& shown, TrashedAs* where) {
  if (!place.ok() || !place.folder || place.name.empty()) {
    errno = place.ok() ? EINVAL : place.error;
    return false;
  }
  struct stat st;
  if (fstatat(place.dirfd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  const std::string absolute = AbsolutePath(place, shown);
  detail::TrashPlace trash;
  if (absolute.empty() || absolute[0] != kSep ||
      !detail::FindTrash(st.st_dev, detail::FolderOf(absolute), trash)) {
    errno = EXDEV;
    return false;
  }
  return TrashInto(trash, place, detail::TrashInfoText(InfoPath(trash, absolute)), where);
}

bool MoveToTrash(const std::string& path, TrashedAs* where) {
  const std::string entry = detail::EntryPath(path);  // "link/" is the link, not its folder
  if (entry.empty()) return false;
  return TrashAt(HeldPlace(entry), entry, where);
}

bool RestoreFromTrash(const TrashedAs& from, const std::string& path) {
  const std::string entry = detail::EntryPath(path);
  if (entry.empty() || from.files.empty()) {
    errno = EINVAL;
    return false;
  }
  (void)MakeSureDirectoryPathExists(entry);
  if (!RenameAt(HeldPlace(from.files), HeldPlace(entry))) return false;
  ForgetOpenFolders();
  (void)unlink(from.info.c_str());
  return true;
}

}  // namespace dorvalin::platform
