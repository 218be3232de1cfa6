// Extended attributes and name exchange.

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/file_marks.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform {

int SetAttributeFd(int fd, const std::string& name, const std::string& value) {
  return fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0 ? 0 : errno;
}

int SetAttribute(const std::string& path, const std::string& name, const std::string& value) {
  const std::string entry = detail::EntryPath(path);
  return lsetxattr(entry.c_str(), name.c_str(), value.data(), value.size(), 0) == 0 ? 0 : errno;
}

bool GetAttribute(const std::string& path, const std::string& name, std::string& value) {
  const std::string entry = detail::EntryPath(path);
  char buffer[64];
  const ssize_t n = lgetxattr(entry.c_str(), name.c_str(), buffer, sizeof buffer);
  if (n < 0) return false;
  value.assign(buffer, size_t(n));
  return true;
}

bool RemoveAttributeFd(int fd, const std::string& name) {
  return fremovexattr(fd, name.c_str()) == 0 || errno == ENODATA;
}

bool RemoveAttribute(const std::string& path, const std::string& name) {
  const std::string entry = detail::EntryPath(path);
  return lremovexattr(entry.c_str(), name.c_str()) == 0 || errno == ENODATA || errno == ENOENT;
}

bool RenameExchange(const std::string& a, const std::string& b) {
  const std::string first = detail::EntryPath(a);
  const std::string second = detail::EntryPath(b);
  return syscall(SYS_renameat2, AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(),
                 RENAME_EXCHANGE) == 0;
}

}  // namespace dorvalin::platform
