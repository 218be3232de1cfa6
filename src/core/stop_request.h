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
  bool Requested() const noexcept { return m_flag.load(std::memory_order_relaxed); }
  void Clear() noexcept { m_flag.store(false, std::memory_order_relaxed); }

 private:
  static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");
  std::atomic<bool> m_flag{false};
};

// The program's one stop request, constant-initialised, so a signal handler may set it at any
// moment. Everything else reaches it through its engine (`Engine::stop`).
StopRequest& ProgramStopRequest() noexcept;

}  // namespace dorvalin
