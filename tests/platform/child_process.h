#pragma once
// Runs a check in a forked child: to drop root's privileges for permission tests, and to keep a
// call that might block (opening a FIFO) from hanging the test process.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "support/temp_tree.h"

namespace dorvalin::testing {

// Returns the check's exit status (0 for true, 1 for false), 2 when privileges could not be
// dropped, or -1 when the child died (SIGALRM after `guardSeconds` included).
inline int RunInChild(const std::function<bool()>& check, bool unprivileged,
                      unsigned guardSeconds = 20) {
  if (unprivileged) chmod(TestRoot().c_str(), 0711);  // "nobody" must reach the fixtures
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    alarm(guardSeconds);
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
         setresuid(65534, 65534, 65534) != 0)) {
      _exit(2);
    }
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace dorvalin::testing
