#include "core/run_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "core/log_files.h"
#include "core/path_helpers.h"

namespace dorvalin {

namespace {

// The lock file, or the folder itself when no lock file can be made there. Never a link, never
// a FIFO.
int OpenLockTarget(const std::string& lockPath, bool create) {
  if (!create) return open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  (void)MakeLogFolder(lockPath);
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    fd = -1;
  }
  if (fd >= 0) return fd;
  return open(GetParentPath(lockPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The process id the holder wrote into the lock file, when that process is alive.
int ReadHolder(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  if (pid <= 0 || end == text || (*end != '\n' && *end != '\0')) return 0;
  if (kill(pid_t(pid), 0) != 0 && errno == ESRCH) return 0;
  return int(pid);
}

void Pause(long milliseconds) {
  struct timespec pause = {0, milliseconds * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

}  // namespace

std::string RunLockPath(const std::string& logPath) {
  return GetParentPath(logPath) + "Dorvalin.lock";
}

std::string RunInProgressMessage(int holder) {
  return "Another Dorvalin run is in progress (process " + std::to_string(holder) + ").";
}

bool RunLock::Acquire(const std::string& logPath, int* holder, bool create) {
  *holder = 0;
  if (m_fd >= 0) return true;
  const int fd = OpenLockTarget(RunLockPath(logPath), create);
  if (fd < 0) return true;
  struct stat st;
  if (!create && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return true;
  }
  // The holder writes its id just after it has the lock; a refused run waits a moment for it.
  bool busy = false;
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      m_fd = fd;
      const std::string pid = std::to_string(getpid()) + "\n";
      m_wrotePid = ftruncate(fd, 0) == 0 &&
                   pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
      return true;
    }
    if (errno == EINTR) continue;
    busy = errno == EWOULDBLOCK;
    if (!busy) break;
    *holder = ReadHolder(fd);
    if (*holder != 0) break;
    Pause(20);
  }
  close(fd);
  // A lock that fails for any other reason (a file system without flock) does not stop runs.
  return !busy;
}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
  if (this != &other) {
    Release();
    m_fd = other.m_fd;
    m_wrotePid = other.m_wrotePid;
    other.m_fd = -1;
    other.m_wrotePid = false;
  }
  return *this;
}

void RunLock::Release() {
  if (m_fd < 0) return;
  // The id goes before the lock, so a later refused run never names a process that has ended.
  if (m_wrotePid) (void)ftruncate(m_fd, 0);
  flock(m_fd, LOCK_UN);
  close(m_fd);
  m_fd = -1;
  m_wrotePid = false;
}

}  // namespace dorvalin
