#pragma once
// Runs a check as an unprivileged user, for tests of permissions: root reads every folder, so as
// root the check runs in a forked child that has dropped to "nobody" (65534). The check returns
// a text describing what it saw; the caller asserts on it.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/temp_tree.h"

namespace dorvalin::testing {

inline std::string AsUnprivileged(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  // The child must be able to reach the fixtures below the process's own root.
  chmod(TestRoot().c_str(), 0711);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(pipeFds[0]);
    std::string seen;
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0) {
      seen = "could not drop privileges";
    } else {
      seen = check();
    }
    size_t done = 0;
    while (done < seen.size()) {
      const ssize_t n = write(pipeFds[1], seen.data() + done, seen.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  std::string seen;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) seen.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "child crashed";
  return seen;
}

}  // namespace dorvalin::testing
