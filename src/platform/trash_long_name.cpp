#include "platform/trash_long_name.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/fs.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform::detail {

namespace {

// Leaves room for ".2" ... and ".trashinfo" within the 255 bytes of a name.
constexpr size_t kShortName = 200;
constexpr int kMaxTries = 1000;

struct TrashPlace {
  std::string folder;  // holds files/ and info/
  std::string top;     // Path is relative to it; empty for the home trash (absolute paths)
};

std::string HomeTrash() {
  const char* data = getenv("XDG_DATA_HOME");
  if (data && *data == kSep) return std::string(data) + "/Trash";
  const char* home = getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/Trash";
}

// The folder at the top of the file system that holds `folder`.
std::string TopFolder(std::string folder, uint64_t device) {
  while (folder != "/") {
    const std::string up = FolderOf(folder);
    if (StatFollow(up).device != device) break;
    folder = up;
  }
  return folder;
}

// A folder of our own: made when missing, never a link, owned by us.
bool OwnFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool FindTrash(const std::string& entry, TrashPlace& place) {
  const uint64_t device = StatEntry(entry).device;
  const char* home = getenv("HOME");
  if (home && StatFollow(home).device == device) {
    place.folder = HomeTrash();
    return true;
  }
  place.top = TopFolder(FolderOf(entry), device);
  const std::string uid = std::to_string(geteuid());
  const std::string shared = Join(place.top, ".Trash");
  struct stat st;
  // A shared .Trash counts only when it is a real folder with the sticky bit.
  if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
      OwnFolder(Join(shared, uid))) {
    place.folder = Join(shared, uid);
    return true;
  }
  place.folder = Join(place.top, ".Trash-" + uid);
  return OwnFolder(place.folder);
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

std::string InfoText(const std::string& path) {
  char date[32] = {};
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + PercentEncoded(path) + "\nDeletionDate=" + date + "\n";
}

// The first bytes of `name`, not cutting a UTF-8 sequence in two.
std::string ShortName(const std::string& name) {
  size_t end = kShortName;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// Creates the .trashinfo `info` (never replacing one). Returns 0, or the errno.
int WriteInfo(const std::string& info, const std::string& text) {
  const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  const bool written = WriteAll(fd, text.data(), text.size()) && FlushFd(fd);
  close(fd);
  if (written) return 0;
  unlink(info.c_str());
  return EIO;
}

}  // namespace

bool TrashUnderShortName(const std::string& entry) {
  const std::string name = NameOf(entry);
  TrashPlace place;
  if (entry.empty() || entry[0] != kSep || name.size() <= kShortName) return false;
  if (!FindTrash(entry, place)) return false;
  if (!OwnFolder(Join(place.folder, "files")) || !OwnFolder(Join(place.folder, "info")))
    return false;
  // A volume's trash names its entries relative to the volume's top folder.
  const std::string path = place.top.empty()  ? entry
                           : place.top == "/" ? entry.substr(1)
                                              : entry.substr(place.top.size() + 1);
  const std::string text = InfoText(path);
  const std::string shortName = ShortName(name);
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string trashName = n == 1 ? shortName : shortName + "." + std::to_string(n);
    const std::string info = Join(Join(place.folder, "info"), trashName + ".trashinfo");
    const int error = WriteInfo(info, text);
    if (error == EEXIST) continue;
    if (error != 0) return false;
    if (RenameNoReplace(entry, Join(Join(place.folder, "files"), trashName))) return true;
    const int renameError = errno;
    unlink(info.c_str());  // our own info file, for an entry that stayed where it was
    if (renameError != EEXIST) return false;
  }
  return false;
}

}  // namespace dorvalin::platform::detail
