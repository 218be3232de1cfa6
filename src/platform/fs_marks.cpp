// Extended attributes and name exchange, below the held roots through the folder's handle.

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "platform/below.h"
#include "platform/file_marks.h"

namespace dorvalin::platform {

namespace {

// A path the *xattr calls resolve to the entry's own name in its held folder ("/proc/self/fd/N"
// is the folder itself, however it was reached); "" when the folder cannot be reached.
std::string AttributePath(const EntryPlace& place) {
  if (!place.ok()) {
    errno = place.error;
    return "";
  }
  if (!place.folder) return place.name;
  return "/proc/self/fd/" + std::to_string(place.dirfd()) + "/" + place.name;
}

// getxattrat (Linux 6.13): the name looked up in the held folder itself, without the walk
// through /proc that the path form needs (which costs as much again as the rest of a look at
// an unchanged file). The number is the same on every architecture.
constexpr long kGetXattrAt = 464;

struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};

ssize_t GetAttributeAt(const EntryPlace& place, const std::string& name, char* buffer,
                       size_t size) {
  static std::atomic<bool> missing{false};  // the copy workers look too
  if (missing) {
    errno = ENOSYS;
    return -1;
  }
  XattrArgs args{reinterpret_cast<uint64_t>(buffer), uint32_t(size), 0};
  const long n = syscall(kGetXattrAt, place.dirfd(), place.name.c_str(), AT_SYMLINK_NOFOLLOW,
                         name.c_str(), &args, sizeof args);
  if (n < 0 && errno == ENOSYS) missing = true;
  return ssize_t(n);
}

}  // namespace

int SetAttributeFd(int fd, const std::string& name, const std::string& value) {
  return fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0 ? 0 : errno;
}

int SetAttribute(const std::string& path, const std::string& name, const std::string& value) {
  const EntryPlace place = PlaceOf(path);
  const std::string entry = AttributePath(place);
  if (entry.empty()) return errno;
  return lsetxattr(entry.c_str(), name.c_str(), value.data(), value.size(), 0) == 0 ? 0 : errno;
}

bool GetAttribute(const std::string& path, const std::string& name, std::string& value) {
  const EntryPlace place = PlaceOf(path);
  if (!place.ok()) return false;
  char buffer[64];
  ssize_t n = GetAttributeAt(place, name, buffer, sizeof buffer);
  if (n < 0 && errno == ENOSYS) {
    const std::string entry = AttributePath(place);
    n = lgetxattr(entry.c_str(), name.c_str(), buffer, sizeof buffer);
  }
  if (n < 0) return false;
  value.assign(buffer, size_t(n));
  return true;
}

bool RemoveAttributeFd(int fd, const std::string& name) {
  return fremovexattr(fd, name.c_str()) == 0 || errno == ENODATA;
}

bool RemoveAttribute(const std::string& path, const std::string& name) {
  const EntryPlace place = PlaceOf(path);
  const std::string entry = AttributePath(place);
  if (entry.empty()) return errno == ENOENT;
  return lremovexattr(entry.c_str(), name.c_str()) == 0 || errno == ENODATA || errno == ENOENT;
}

bool RenameExchange(const std::string& a, const std::string& b) {
  const EntryPlace first = PlaceOf(a), second = PlaceOf(b);
  if (!first.ok() || !second.ok()) {
    errno = first.ok() ? second.error : first.error;
    return false;
  }
  const bool exchanged = syscall(SYS_renameat2, first.dirfd(), first.name.c_str(), second.dirfd(),
                                 second.name.c_str(), RENAME_EXCHANGE) == 0;
  const int error = errno;
  if (exchanged) ForgetOpenFolders();
  errno = error;
  return exchanged;
}

}  // namespace dorvalin::platform
