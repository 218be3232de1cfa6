#include "core/early_flush.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "core/engine.h"
#include "platform/environment.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

// Often enough that the disk keeps up with the copy (measured on ext4: 200 ms took a sixth off
// a first copy of 100,000 small files, 500 ms less), and never more than half the time: a slow
// disk is flushed back to back, no faster.
constexpr int64_t kFlushIntervalMs = 200;

}  // namespace

void EarlyFlush::Wrote(const std::string& folder, bool newFolder) {
  m_dirty.store(true, std::memory_order_relaxed);
  if (!newFolder) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_quit) return;
  m_fresh.insert(folder);
  if (m_thread.joinable() || m_unavailable) return;
  try {
    m_thread = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    m_unavailable = true;  // no thread to be had: the run's own syncfs does it all at the end
  }
}

void EarlyFlush::Finish() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_quit = m_unavailable = false;
  m_fresh.clear();
  m_disks.clear();
  m_dirty.store(false, std::memory_order_relaxed);
}

void EarlyFlush::Work() {
  int64_t pause = kFlushIntervalMs;
  for (;;) {
    std::set<std::string> fresh;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (m_wake.wait_for(lock, std::chrono::milliseconds(pause), [this] { return m_quit; }))
        return;
      fresh.swap(m_fresh);
    }
    for (const std::string& folder : fresh) {
      const uint64_t device = platform::DeviceOf(folder);
      if (device != 0) m_disks.emplace(device, folder);
    }
    if (!m_dirty.exchange(false, std::memory_order_relaxed)) continue;
    const int64_t start = platform::MonotonicMs();
    for (const auto& disk : m_disks) (void)platform::SyncFileSystemOf(disk.second);
    pause = std::max(kFlushIntervalMs, platform::MonotonicMs() - start);
  }
}

void NoteUnflushed(Engine& engine, const std::string& folder) {
  const bool added = NoteUnflushed(engine.state, folder);
  if (engine.earlyFlush) engine.earlyFlush->Wrote(folder, added);
}

}  // namespace dorvalin
