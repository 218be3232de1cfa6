#pragma once
// One run at a time per user. Every run, preview or real, holds an exclusive flock on
// "Dorvalin.lock" in the log's folder from before its start line until after its summary, and
// the kernel drops it when the process ends, so a killed run never leaves a stale lock. Whatever
// a run does to the files beside the log (rewriting it, rotating older logs, a journal) is done
// while the lock is held, and only then. Editing pairs and viewing the log take no lock.

#include <string>

namespace dorvalin {

class RunLock {
 public:
  RunLock() = default;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  // A lock taken early (before a program without a window reads its settings) is handed on to
  // the run frame, which then finds it held.
  RunLock& operator=(RunLock&& other) noexcept;
  ~RunLock() { Release(); }

  // Takes the lock that goes with the log at `logPath` without waiting. Returns false when
  // another run holds it; `holder` is then that process's id (0 when it could not be learnt).
  // A lock file that cannot be made (a read-only folder) falls back to a lock on the folder; a
  // folder that cannot be opened either leaves the run unlocked rather than refused. With
  // `create` false nothing is made: where there is no lock file yet, no run can hold it, and
  // true comes back with nothing held.
  [[nodiscard]] bool Acquire(const std::string& logPath, int* holder, bool create = true);
  // Drops the lock; nothing when none is held.
  void Release();
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
  bool m_wrotePid = false;
};

// "Another Dorvalin run is in progress (process N)."
std::string RunInProgressMessage(int holder);

// The lock file beside the log at `logPath`.
std::string RunLockPath(const std::string& logPath);

}  // namespace dorvalin
