#pragma once
// The stop request: one flag owned by the program, reached through the engine. Set by Stop, Esc,
// SIGINT/SIGTERM and by failures that end a run (a pair that must not run, a target root that
// has gone); tested by the scan, both passes of the driver, the copier before every block, the
// batch and the selective run; cleared once, when a run starts (InitSyncFiles).

#include <atomic>

namespace dorvalin {

class StopRequest {
 public:
  constexpr StopRequest() = default;
  StopRequest(const StopRequest&) = delete;
  StopRequest& operator=(const StopRequest&) = delete;

  // Async-signal-safe: a lock-free store and nothing else.
  void Request() noexcept { m_flag.store(true, std::memory_order_relaxed); }
  // A stop the run makes itself, after the error line that says why: not "Stopped." by the user.
  void RequestForFailure() noexcept {
    m_failure.store(true, std::memory_order_relaxed);
    Request();
  }
  bool Requested() const noexcept { return m_flag.load(std::memory_order_relaxed); }
  // Whether the user asked for the stop (Stop, Esc, SIGINT, SIGTERM), not a failure.
  bool ByUser() const noexcept {
    return Requested() && !m_failure.load(std::memory_order_relaxed);
  }
  void Clear() noexcept {
    m_flag.store(false, std::memory_order_relaxed);
    m_failure.store(false, std::memory_order_relaxed);
  }

  // Whether a run holds the run lock, from its start line to its summary. Outside a run there
  // is nothing to stop, so a signal handler ends the program instead of asking.
  void SetInRun(bool inRun) noexcept { m_inRun.store(inRun, std::memory_order_relaxed); }
  bool InRun() const noexcept { return m_inRun.load(std::memory_order_relaxed); }

 private:
  static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");
  std::atomic<bool> m_flag{false};
  std::atomic<bool> m_failure{false};
  std::atomic<bool> m_inRun{false};
};

// The program's one stop request, constant-initialised, so a signal handler may set it at any
// moment. Everything else reaches it through its engine (`Engine::stop`).
StopRequest& ProgramStopRequest() noexcept;

}  // namespace dorvalin
