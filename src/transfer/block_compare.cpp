#include "transfer/block_compare.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/fs.h"

namespace dorvalin::copier {

namespace {

// One pair of pieces per thread, kept between blocks and files.
struct Pieces {
  std::vector<char> source, target;
};

Pieces& ThreadPieces() {
  thread_local Pieces pieces;
  if (pieces.source.empty()) {
    pieces.source.resize(kComparePiece);
    pieces.target.resize(kComparePiece);
  }
  return pieces;
}

// Compares piece by piece until a difference, a failed read or `giveUp`.
BlockMatch ComparePieces(int source, int target, uint64_t offset, size_t length,
                         const std::atomic<bool>* giveUp) {
  Pieces& pieces = ThreadPieces();
  for (size_t done = 0; done < length;) {
    if (giveUp && giveUp->load(std::memory_order_relaxed)) return BlockMatch::Differs;
    const size_t want = std::min(kComparePiece, length - done);
    if (platform::ReadAt(source, pieces.source.data(), want, offset + done) != int64_t(want))
      return BlockMatch::SourceFailed;
    if (platform::ReadAt(target, pieces.target.data(), want, offset + done) != int64_t(want) ||
        std::memcmp(pieces.source.data(), pieces.target.data(), want) != 0)
      return BlockMatch::Differs;
    done += want;
  }
  return BlockMatch::Same;
}

// The thread that compares the second half of each block of the thread that owns it. It lives
// as long as the process: it only ever waits for the next half or compares one.
class SecondHalf {
 public:
  SecondHalf() : m_owner(getpid()) { std::thread([this] { Work(); }).detach(); }

  // Whether it runs in this process: a forked child inherits the object, not the thread.
  bool Ours() const { return m_owner == getpid(); }

  void Start(int source, int target, uint64_t offset, size_t length) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_task = {source, target, offset, length};
      m_giveUp.store(false, std::memory_order_relaxed);
      m_pending = true;
      m_done = false;
    }
    m_wake.notify_one();
  }
  // The first half's difference makes the second's answer moot.
  void GiveUp() { m_giveUp.store(true, std::memory_order_relaxed); }
  BlockMatch Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done; });
    return m_result;
  }

 private:
  struct Task {
    int source = -1, target = -1;
    uint64_t offset = 0;
    size_t length = 0;
  };

  void Work() {
    for (;;) {
      Task task;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_pending; });
        m_pending = false;
        task = m_task;
      }
      const BlockMatch result =
          ComparePieces(task.source, task.target, task.offset, task.length, &m_giveUp);
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = result;
        m_done = true;
      }
      m_finished.notify_one();
    }
  }

  const pid_t m_owner;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_finished;
  Task m_task;
  bool m_pending = false, m_done = false;
  BlockMatch m_result = BlockMatch::Same;
  std::atomic<bool> m_giveUp{false};
};

// Null when no thread can be had: the block is then compared on the calling thread alone.
SecondHalf* ThreadSecondHalf() {
  // Never destroyed: its thread may still be waiting when the program ends.
  thread_local SecondHalf* half = nullptr;
  if (half && half->Ours()) return half;
  try {
    half = new SecondHalf;
  } catch (const std::system_error&) {
    half = nullptr;
  }
  return half;
}

}  // namespace

BlockMatch CompareBlockByReading(int source, int target, uint64_t offset, size_t length) {
  return ComparePieces(source, target, offset, length, nullptr);
}

BlockMatch CompareBlock(int source, int target, uint64_t offset, size_t length) {
  if (length < 2 * kComparePiece) return CompareBlockByReading(source, target, offset, length);
  SecondHalf* second = ThreadSecondHalf();
  if (!second) return CompareBlockByReading(source, target, offset, length);
  const size_t first = length / 2 / kComparePiece * kComparePiece;
  second->Start(source, target, offset + first, length - first);
  const BlockMatch head = CompareBlockByReading(source, target, offset, first);
  if (head != BlockMatch::Same) second->GiveUp();
  const BlockMatch tail = second->Wait();
  return head != BlockMatch::Same ? head : tail;
}

}  // namespace dorvalin::copier
