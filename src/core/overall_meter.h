#pragma once
// Keeps the whole run's figures (OverallProgress) and hands them to the display at most every
// 100 ms. Idle, and free, when the display does not want them.

#include <cstdint>
#include <string>

#include "core/progress_display.h"

namespace dorvalin {

class OverallMeter {
 public:
  // At the start of a run: zero figures; on when `display` wants them.
  void Reset(ProgressDisplay& display);
  bool On() const { return m_display != nullptr; }
  // A new phase, shown at once.
  void SetPhase(const std::string& phase);
  // A scanned list adds its entries and the bytes of its files.
  void AddTotals(uint64_t bytes, uint64_t items);
  // The pass reaches `file` of `size` bytes: the one before is done with.
  void StartItem(const std::string& file, uint64_t size);
  // The copier is `bytes` into the current file (compared or written).
  void Within(uint64_t bytes);
  // The current file is done with; the figures are shown at once.
  void EndItem();
  const OverallProgress& Figures() const { return m_figures; }

 private:
  void Show(bool force);

  ProgressDisplay* m_display = nullptr;
  OverallProgress m_figures;
  uint64_t m_itemBase = 0;  // bytes done before the current file
  uint64_t m_itemSize = 0;
  bool m_inItem = false;
  int64_t m_nextMs = 0;
};

}  // namespace dorvalin
