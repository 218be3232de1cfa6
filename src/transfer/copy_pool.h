#pragma once
// New files copied on a few worker threads while the run goes on. The engine decides on each
// file in scan order (Prepare); a missing target of at most one block is then handed to a
// worker, which copies it with the copier's own steps (an unnamed file, linked when whole and
// stamped) on an engine of its own. The worker's reports and counts are kept, and written into
// the run's engine in the order the files were handed off, as soon as each file and all before
// it are done, so the log, the preview, the counters and the exit status are those of a run
// that copied one file after another. Used only by the copier's own files.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/engine.h"
#include "platform/fs.h"

namespace dorvalin::copier {

// Measured with bench/sync case 1 (100,000 small files, ext4): 2 workers were faster than 4
// or 8, which contend for the same folder and journal.
constexpr int kDefaultCopyWorkers = 2;

// The workers of a run: its Workers setting, the default for 0, never more than the cores.
int CopyWorkersFor(const Engine& engine);

// The names, case folded, that a new file `target` may write on a disk that ignores letter case:
// its own, and each name whose set-aside name (".Dorvalin"+n) it could be. A file whose target
// folds to one of a pending file's names waits for it.
std::vector<std::string> TouchedNames(const std::string& target);

struct HandedFile {
  std::string source, target;
  bool full = false;
  platform::FileStatus status;  // the source as Prepare saw it
  int64_t startSeconds = 0;
};

class CopyPool final : public PendingReports {
 public:
  CopyPool(Engine& engine, int workers);
  ~CopyPool() override;
  CopyPool(const CopyPool&) = delete;
  CopyPool& operator=(const CopyPool&) = delete;

  int Workers() const { return int(m_workers.size()); }
  // Hands off a file, then writes the reports of the files before it that are done.
  void Hand(HandedFile file);
  bool Waiting() const override { return !m_order.empty() && !m_writing; }
  void Settle() override;
  bool Touches(const std::string& target) const override;

 private:
  struct Job;
  struct Worker;
  void Work(Worker& worker);
  void WriteDone(bool wait);
  void Write(Job& job);
  void Forget(const Job& job);

  Engine& m_engine;
  std::mutex m_mutex;
  std::condition_variable m_work, m_done;
  std::deque<std::shared_ptr<Job>> m_order;  // handed off, not yet reported (main thread only)
  std::deque<std::shared_ptr<Job>> m_queue;  // not yet started (under m_mutex)
  // The names the files of m_order may write, case folded, and how many of them may (main
  // thread only): the target, and the name a set-aside name of the target's is made from.
  std::unordered_map<std::string, int> m_touched;
  bool m_quit = false;
  int m_idle = 0;               // workers waiting for a file (under m_mutex)
  Job* m_waiting = nullptr;     // the file the main thread waits for (under m_mutex)
  bool m_writing = false;
  std::vector<std::unique_ptr<Worker>> m_workers;
};

// The engine's pool for this run's number of workers, made or remade when needed; null when the
// run copies one file after another (Workers=1, or a preview).
CopyPool* PoolFor(Engine& engine);

}  // namespace dorvalin::copier
