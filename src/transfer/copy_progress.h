#pragma once
// The per-file progress of the copier: at most every 100 ms, only for files over 1,000,000
// bytes, the bar and the labels touched only when the bar moves by more than 3 units.

#include <cstdint>

namespace dorvalin {

struct Engine;

class CopyProgress {
 public:
  CopyProgress(Engine& engine, uint64_t sourceSize, int64_t startSeconds);
  // Called at the start of the block at 1-based `position`.
  void AtBlock(uint64_t position);
  bool Shown() const { return m_shown; }

 private:
  Engine& m_engine;
  uint64_t m_size;
  int64_t m_start;
  bool m_enabled;
  bool m_shown = false;
  int64_t m_nextTick = 0;
};

}  // namespace dorvalin
