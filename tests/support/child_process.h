#pragma once
// Checks run in a forked child: as "nobody" for the tests of permissions (root reads and writes
// everything), with a file-size limit for the tests of a full disk, and under an alarm, so that
// a call that blocks (opening a FIFO) fails the test instead of hanging it.

#include <ftw.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/temp_tree.h"

namespace dorvalin::testing {

constexpr uid_t kNobody = 65534;

// Drops this process, a forked child, to "nobody" with no extra groups. Returns whether it could.
inline bool DropToNobody() {
  return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
         setresuid(kNobody, kNobody, kNobody) == 0;
}

// The text a check in a child returns when privileges could not be dropped.
inline const char* const kCouldNotDrop = "could not drop privileges";

// Runs `check` in a forked child, as "nobody" when `unprivileged` and the test runs as root, and
// with writes past `fileSizeLimit` bytes failing (EFBIG) when it is not 0; the child is killed
// after `guardSeconds`. Returns what the check returned, or a text saying why it could not run.
inline std::string InChild(const std::function<std::string()>& check, bool unprivileged,
                           uint64_t fileSizeLimit = 0, unsigned guardSeconds = 60) {
  if (unprivileged) chmod(TestRoot().c_str(), 0711);  // "nobody" must reach the fixtures
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(fds[0]);
    alarm(guardSeconds);
    std::string seen;
    const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
    if (unprivileged && geteuid() == 0 && !DropToNobody()) {
      seen = kCouldNotDrop;
    } else if (fileSizeLimit != 0 &&
               (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0)) {
      seen = "could not limit file sizes";
    } else {
      seen = check();
    }
    for (size_t done = 0; done < seen.size();) {
      const ssize_t n = write(fds[1], seen.data() + done, seen.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string seen;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? seen : "child crashed";
}

// Gives everything below the test's root to nobody (when the test runs as root), so a program
// run unprivileged meets only the permissions the test sets. Returns whether all of it went.
inline bool GiveTestRootToNobody() {
  if (geteuid() != 0) return true;
  chmod(TestRoot().c_str(), 0711);
  return nftw(TestRoot().c_str(),
              [](const char* path, const struct stat*, int, struct FTW*) {
                return lchown(path, kNobody, kNobody) == 0 ? 0 : 1;
              },
              16, FTW_PHYS) == 0;
}

// Whether a child of this process can become "nobody".
inline bool CanBecomeNobody() {
  return InChild([] { return std::string("dropped"); }, /*unprivileged=*/true) == "dropped";
}

}  // namespace dorvalin::testing
