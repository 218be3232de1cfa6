// Where the trash of an entry is, and the text of its .trashinfo.

#include "platform/trash_place.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <ctime>

#include "platform/fs.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform::detail {

namespace {

std::string HomeTrash() {
  const char* data = getenv("XDG_DATA_HOME");
  if (data && *data == kSep) return EntryPath(data) + "/Trash";
  const char* home = getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/Trash";
}

// The device of `path`, or of the nearest folder above it that exists.
dev_t DeviceNear(std::string path) {
  for (;;) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return st.st_dev;
    if (path == "/" || path.empty()) return 0;
    path = FolderOf(path);
  }
}

// A folder of our own in `parent`: made when missing, never a link, owned by us.
HeldFolder OwnFolderIn(const HeldFolder& parent, const std::string& name) {
  if (mkdirat(parent->fd(), name.c_str(), 0700) != 0 && errno != EEXIST) return nullptr;
  int error = 0;
  HeldFolder folder = OpenFolderIn(parent, name, error);
  struct stat st;
  if (!folder || fstat(folder->fd(), &st) != 0 || st.st_uid != geteuid()) return nullptr;
  return folder;
}

bool WithFilesAndInfo(const HeldFolder& trash, TrashPlace& place) {
  if (!trash) return false;
  place.files = OwnFolderIn(trash, "files");
  place.info = OwnFolderIn(trash, "info");
  return place.files && place.info;
}

// The folder at the top of the file system `device` that holds the absolute folder `folder`.
std::string TopFolder(std::string folder, dev_t device) {
  while (folder != "/") {
    const std::string up = FolderOf(folder);
    struct stat st;
    if (stat(up.c_str(), &st) != 0 || st.st_dev != device) break;
    folder = up;
  }
  return folder;
}

// Mounts of the system itself, and file systems in memory, where a trash is never made (and
// nothing is trashed): a trash there would not outlive the machine's next start.
bool InMemory(int fd) {
  struct statfs fs;
  return fstatfs(fd, &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

bool SystemMount(const std::string& top) {
  static const char* const kExact[] = {"/", "/boot", "/dev", "/dev/shm", "/proc", "/run",
                                       "/sys", "/tmp", "/usr", "/var", "/var/tmp"};
  for (const char* exact : kExact) {
    if (top == exact) return true;
  }
  for (const char* prefix : {"/dev/", "/proc/", "/sys/"}) {
    if (top.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The trash folders are the user's own, outside the roots of any run: found by their paths as
// any program of the desktop finds them.
HeldFolder ByPath(const std::string& path) {
  const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd >= 0 ? std::make_shared<FolderHandle>(fd) : nullptr;
}

bool HomeTrashPlace(TrashPlace& place) {
  const std::string trash = HomeTrash();
  for (size_t i = 1; i < trash.size(); ++i) {  // mkdir -p of the folders above it
    if (trash[i] == kSep) (void)mkdir(trash.substr(0, i).c_str(), 0700);
  }
  const HeldFolder parent = ByPath(FolderOf(trash));
  if (!parent) return false;
  place.top.clear();
  return WithFilesAndInfo(OwnFolderIn(parent, NameOf(trash)), place);
}

bool VolumeTrashPlace(dev_t device, const std::string& folder, TrashPlace& place) {
  place.top = TopFolder(folder, device);
  if (SystemMount(place.top)) return false;
  int error = 0;
  const HeldFolder top = ByPath(place.top);
  struct stat st;
  if (!top || fstat(top->fd(), &st) != 0 || st.st_dev != device || InMemory(top->fd()))
    return false;
  const std::string uid = std::to_string(geteuid());
  // A shared .Trash counts only when it is a real folder with the sticky bit.
  const HeldFolder shared = OpenFolderIn(top, ".Trash", error);
  if (shared && fstat(shared->fd(), &st) == 0 && (st.st_mode & S_ISVTX) &&
      WithFilesAndInfo(OwnFolderIn(shared, uid), place)) {
    return true;
  }
  return WithFilesAndInfo(OwnFolderIn(top, ".Trash-" + uid), place);
}

// The Trash format's Path: every byte but the unreserved ones and "/" as %XX.
std::string PercentEncoded(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool FindTrash(dev_t device, const std::string& folder, TrashPlace& place) {
  if (DeviceNear(HomeTrash()) == device) return HomeTrashPlace(place);
  return VolumeTrashPlace(device, folder, place);
}

std::string TrashInfoText(const std::string& path) {
  char date[32] = {};
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + PercentEncoded(path) + "\nDeletionDate=" + date + "\n";
}

}  // namespace dorvalin::platform::detail
