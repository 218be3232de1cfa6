#include "core/overall_meter.h"

#include <algorithm>

#include "platform/environment.h"

namespace dorvalin {

void OverallMeter::Reset(ProgressDisplay& display) {
  m_display = display.WantsOverall() ? &display : nullptr;
  m_figures = OverallProgress();
  m_itemBase = m_itemSize = 0;
  m_inItem = false;
  m_nextMs = 0;
}

void OverallMeter::SetPhase(const std::string& phase) {
  if (!On()) return;
  EndItem();
  m_figures.phase = phase;
  Show(true);
}

void OverallMeter::AddTotals(uint64_t bytes, uint64_t items) {
  if (!On()) return;
  m_figures.totalBytes += bytes;
  m_figures.totalItems += items;
}

void OverallMeter::StartItem(const std::string& file, uint64_t size) {
  if (!On()) return;
  if (m_inItem) {
    m_figures.doneBytes = m_itemBase + m_itemSize;
    ++m_figures.doneItems;
  }
  if (m_figures.startMs == 0) m_figures.startMs = platform::MonotonicMs();
  m_inItem = true;
  m_itemBase = m_figures.doneBytes;
  m_itemSize = size;
  m_figures.currentFile = file;
  Show(false);
}

void OverallMeter::Within(uint64_t bytes) {
  if (!On() || !m_inItem) return;
  // A file that grew since the scan must not carry the figures past its own share.
  m_figures.doneBytes = m_itemBase + std::min(bytes, m_itemSize);
  Show(false);
}

void OverallMeter::EndItem() {
  if (!On() || !m_inItem) return;
  m_figures.doneBytes = m_itemBase + m_itemSize;
  ++m_figures.doneItems;
  m_inItem = false;
  m_figures.currentFile.clear();
  Show(true);
}

void OverallMeter::Show(bool force) {
  const int64_t now = platform::MonotonicMs();
  if (!force && now < m_nextMs) return;
  m_figures.nowMs = now;
  m_nextMs = now + 100;
  m_display->ShowOverall(m_figures);
}

}  // namespace dorvalin
