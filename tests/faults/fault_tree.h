#pragma once
// Helpers of the fault tests: exact time stamps, a look at one entry and a small file system of
// its own; contents made from a seed and runs as nobody come from tests/support.

#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/seeded_bytes.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {

// Sets both times of `path` to `seconds` plus `nanoseconds`, without following a link.
inline void SetTimes(const std::string& path, int64_t seconds, long nanoseconds) {
  timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// What lstat tells of one entry.
struct EntryInfo {
  bool exists = false;
  bool file = false;
  bool folder = false;
  uint64_t size = 0;
  int64_t mtimeSec = 0;
  unsigned mode = 0;
};

inline EntryInfo Info(const std::string& path) {
  EntryInfo info;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return info;
  info.exists = true;
  info.file = S_ISREG(st.st_mode);
  info.folder = S_ISDIR(st.st_mode);
  info.size = uint64_t(st.st_size);
  info.mtimeSec = st.st_mtim.tv_sec;
  info.mode = st.st_mode & 07777;
  return info;
}

// Removes a whole tree (a test's own folders, its trash).
inline void RemoveAll(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// A tmpfs of `size` ("8m") mounted at `folder`; unmounted when it goes. Mounting needs root
// (CAP_SYS_ADMIN); Mounted() says whether it worked, and why not in `error`. `type` "ramfs"
// gives a file system without extended attributes (and without a size limit).
class TmpfsMount {
 public:
  TmpfsMount(const std::string& folder, const std::string& size,
             const std::string& type = "tmpfs")
      : m_folder(folder) {
    const std::string options = "size=" + size + ",mode=0755";
    if (mount(type.c_str(), folder.c_str(), type.c_str(), MS_NOSUID | MS_NODEV,
              options.c_str()) == 0) {
      m_mounted = true;
    } else {
      error = "mount -t " + type + " failed: " + strerror(errno);
    }
  }
  ~TmpfsMount() {
    if (m_mounted) umount2(m_folder.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool Mounted() const { return m_mounted; }
  // Changes the size of the mounted file system ("16m").
  bool Resize(const std::string& size) {
    const std::string options = "size=" + size;
    return mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
                 options.c_str()) == 0;
  }

  std::string error;

 private:
  std::string m_folder;
  bool m_mounted = false;
};

}  // namespace dorvalin::testing
