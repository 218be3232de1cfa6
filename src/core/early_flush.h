#pragma once
// New files are made durable once per file system, before a run's summary line. Left to the
// end, that one syncfs finds everything the run wrote still in memory and the user waits for
// it. While the run copies, a thread of its own starts the disks on what was written so far, so
// that the last syncfs finds little left; it is what keeps the promise, this only starts early.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace dorvalin {

struct Engine;

class EarlyFlush {
 public:
  EarlyFlush() = default;
  ~EarlyFlush() { Finish(); }
  EarlyFlush(const EarlyFlush&) = delete;
  EarlyFlush& operator=(const EarlyFlush&) = delete;

  // A new file was written into `folder`; a folder not seen before is looked up on the thread.
  void Wrote(const std::string& folder, bool newFolder);
  // Waits for a flush in progress and ends the thread; the run's own syncfs comes after.
  void Finish();

 private:
  void Work();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::thread m_thread;
  bool m_quit = false;                // under m_mutex
  bool m_unavailable = false;         // no thread could be started (under m_mutex)
  std::set<std::string> m_fresh;      // folders not yet looked up (under m_mutex)
  std::map<uint64_t, std::string> m_disks;  // device -> a folder on it (the thread's own)
  std::atomic<bool> m_dirty{false};   // written since the last flush began
};

// Notes a folder of the run that received a new, unflushed file, and has the early flush start
// on it (the run's engine has one; a copy worker's notes reach it through the run's).
void NoteUnflushed(Engine& engine, const std::string& folder);

}  // namespace dorvalin
