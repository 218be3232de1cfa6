#include "transfer/copy_pool.h"

#include <algorithm>
#include <thread>

#include "core/action_log.h"
#include "core/quiet_host.h"
#include "core/run_counters.h"
#include "core/case_fold.h"
#include "core/path_helpers.h"
#include "transfer/copy_job.h"

namespace dorvalin::copier {

namespace {

// Files handed off and not yet reported, per worker: enough to keep every worker busy while the
// main thread decides on the next files, few enough that reports follow close behind.
constexpr size_t kAheadPerWorker = 8;

// What a worker's copy said, in order: a report, a warning box or a message.
struct Said {
  enum Kind { Report, Warning, Message } kind = Report;
  ReportLine line;
  std::string text;
};

// A worker's host: it keeps what the copy reports and shows nothing itself.
class KeepingHost final : public QuietHost {
 public:
  std::vector<Said>* into = nullptr;
  void ShowWarning(const std::string& message) override {
    into->push_back({Said::Warning, ReportLine(), message});
  }
  void ShowMessage(const std::string& text) override {
    into->push_back({Said::Message, ReportLine(), text});
  }
  void ReportWritten(const ReportLine& line) override {
    into->push_back({Said::Report, line, {}});
  }
};

}  // namespace

// Folded first: on a disk that ignores letter case "X.DORVALIN1" is the set-aside name of "x".
std::vector<std::string> TouchedNames(const std::string& target) {
  const std::string folded = CaseFolded(target);
  std::vector<std::string> names{folded};
  const size_t name = folded.rfind(kSep) + 1;  // npos + 1 is 0
  for (size_t at = folded.find(".dorvalin", name); at != std::string::npos;
       at = folded.find(".dorvalin", at + 1))
    if (at > name) names.push_back(folded.substr(0, at));
  return names;
}

struct CopyPool::Job {
  HandedFile file;
  std::vector<std::string> touches;  // its keys in m_touched
  // The run state the copy reads, as it was when the file was handed off.
  std::string copyLabel, updateLabel, sourceFolder, targetFolder;
  // What the copy did.
  std::vector<Said> said;
  int32_t copied = 0;
  uint64_t written = 0, skipped = 0;
  std::vector<std::string> unflushed;
  bool done = false;  // under m_mutex
};

// Its own stop request, never set: a file in hand is finished, whatever Stop says meanwhile.
struct CopyPool::Worker {
  explicit Worker(CurrentJob& job) : engine(job, host, host, stop) {}
  KeepingHost host;
  StopRequest stop;
  Engine engine;
  std::thread thread;
};

int CopyWorkersFor(const Engine& engine) {
  const int64_t asked = engine.settings.copyWorkers;
  // hardware_concurrency reads /sys each time: once per program is enough.
  static const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
  return int(std::clamp<int64_t>(asked > 0 ? asked : kDefaultCopyWorkers, 1, cores));
}

CopyPool::CopyPool(Engine& engine, int workers) : m_engine(engine) {
  for (int i = 0; i < workers; ++i) {
    m_workers.push_back(std::make_unique<Worker>(engine.job));
    Worker& worker = *m_workers.back();
    worker.thread = std::thread([this, &worker] { Work(worker); });
  }
}

CopyPool::~CopyPool() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
  }
  m_work.notify_all();
  for (auto& worker : m_workers) worker->thread.join();
}

void CopyPool::Work(Worker& worker) {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      ++m_idle;
      m_work.wait(lock, [this] { return m_quit || !m_queue.empty(); });
      --m_idle;
      if (m_queue.empty()) return;
      job = m_queue.front();
      m_queue.pop_front();
    }
    RunState& s = worker.engine.state;
    s.COPYLABEL = job->copyLabel;
    s.UPDATELABEL = job->updateLabel;
    s.SourceFolder = job->sourceFolder;
    s.TargetFolder = job->targetFolder;
    s.CopiedCount = 0;
    s.WrittenBytes = s.SkippedBytes = 0;
    s.UnflushedTargets.clear();
    s.LastUnflushed.clear();
    worker.host.into = &job->said;
    // The new file is noted in the run's own journal before it gets its name, as in turn.
    worker.engine.undo.RecordInto(m_engine.undo);
    CopyJob(worker.engine, job->file.source, job->file.target, job->file.full)
        .RunPrepared(job->file.status, job->file.startSeconds);
    job->copied = s.CopiedCount;
    job->written = s.WrittenBytes;
    job->skipped = s.SkippedBytes;
    job->unflushed.assign(s.UnflushedTargets.begin(), s.UnflushedTargets.end());
    bool waited;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      job->done = true;
      waited = m_waiting == job.get();
    }
    if (waited) m_done.notify_one();
  }
}

void CopyPool::Hand(HandedFile file) {
  auto job = std::make_shared<Job>();
  job->file = std::move(file);
  const RunState& s = m_engine.state;
  job->copyLabel = s.COPYLABEL;
  job->updateLabel = s.UPDATELABEL;
  job->sourceFolder = s.SourceFolder;
  job->targetFolder = s.TargetFolder;
  job->touches = TouchedNames(job->file.target);
  for (const std::string& name : job->touches) ++m_touched[name];
  m_order.push_back(job);
  bool idle;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(job);
    idle = m_idle > 0;
  }
  // A wake-up costs a system call: only a worker that sleeps needs one.
  if (idle) m_work.notify_one();
  WriteDone(false);
  while (m_order.size() > kAheadPerWorker * m_workers.size()) WriteDone(true);
}

// Writes the reports of the oldest files that are done; with `wait`, of the oldest one at least.
void CopyPool::WriteDone(bool wait) {
  while (!m_order.empty() && !m_writing) {
    std::shared_ptr<Job> job = m_order.front();
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!job->done && !wait) return;
      m_waiting = job.get();
      m_done.wait(lock, [&job] { return job->done; });
      m_waiting = nullptr;
    }
    m_order.pop_front();
    Forget(*job);
    Write(*job);
    if (wait) return;
  }
}

void CopyPool::Settle() {
  while (!m_order.empty() && !m_writing) WriteDone(true);
}

void CopyPool::Write(Job& job) {
  m_writing = true;
  for (const Said& said : job.said) {
    switch (said.kind) {
      case Said::Report:
        AddReportLine(m_engine, said.line);
        break;
      case Said::Warning:
        m_engine.host.ShowWarning(said.text);
        break;
      case Said::Message:
        m_engine.host.ShowMessage(said.text);
        break;
    }
  }
  m_writing = false;
  RunState& s = m_engine.state;
  s.CopiedCount += job.copied;
  AddWrittenBytes(m_engine, job.written);
  if (job.skipped > 0) AddSkippedBytes(m_engine, job.skipped);
  for (const std::string& folder : job.unflushed) NoteUnflushed(m_engine, folder);
}

void CopyPool::Forget(const Job& job) {
  for (const std::string& name : job.touches) {
    const auto it = m_touched.find(name);
    if (--it->second == 0) m_touched.erase(it);
  }
}

bool CopyPool::Touches(const std::string& target) const {
  return !m_touched.empty() && m_touched.count(CaseFolded(target)) > 0;
}

CopyPool* PoolFor(Engine& engine) {
  if (engine.state.PreviewMode) return nullptr;
  const int workers = CopyWorkersFor(engine);
  auto* pool = dynamic_cast<CopyPool*>(engine.pending.get());
  if (pool && pool->Workers() == workers) return pool;
  if (engine.pending) engine.pending->Settle();
  engine.pending.reset();
  if (workers <= 1) return nullptr;
  auto made = std::make_unique<CopyPool>(engine, workers);
  pool = made.get();
  engine.pending = std::move(made);
  return pool;
}

}  // namespace dorvalin::copier
