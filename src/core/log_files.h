#pragma once
// The action log's folder and the logs of earlier runs kept beside the log: Dorvalin.log.1 is
// the run before, .2 the one before that, and so on. The logs list the name of every file a run
// touched, so the folder is its user's alone (0700) and the logs are 0600.

#include <cstdint>
#include <string>

namespace dorvalin {

// The most logs the KeepLogs setting can keep.
constexpr int64_t kMostKeptLogs = 100;

// The log of the n-th run before: "PATH.n".
std::string KeptLogPath(const std::string& logPath, int64_t n);

// Makes the log's folder when it is missing (missing parents too), mode 0700; an existing
// folder of this user's loses its group's and others' bits. A link in its place is left as it
// is. Returns whether the folder is there.
bool MakeLogFolder(const std::string& logPath);

// Before a run restarts the log: the log becomes .1, .1 becomes .2, and so on up to `keep`;
// older ones go, and with `keep` 0 all of them. Only regular files are renamed or removed, and
// nothing is renamed over anything: a kept log whose next name is held by something else (a
// link, a folder) goes instead. Done under the run lock only.
void RotateLogs(const std::string& logPath, int64_t keep);

}  // namespace dorvalin
