#include "engine/sync_progress.h"

#include <cmath>
#include <cstdlib>

#include "core/engine.h"
#include "core/report_vocabulary.h"
#include "platform/environment.h"

namespace dorvalin {

void DriverScanObserver::Yield() { m_engine.host.Yield(); }

bool DriverScanObserver::Stopped() const { return m_engine.stop.Requested(); }

void DriverScanObserver::FolderUnreadable(const std::string& folder, int error) {
  (void)error;
  m_unreadable.push_back(folder);
  AddReportLine(m_engine, report::Error(report::PathMessage(folder, "")));
}

int BarWidthFor(size_t i, size_t n) {
  if (n == 0) return kBarScale;
  return int(std::nearbyint(double(kBarScale) * double(i) / double(n)));  // ties to even
}

bool PassProgress::Due(size_t i, bool strict) {
  m_tick = platform::MonotonicMs();
  return (strict ? m_tick > m_next : m_tick >= m_next) || i == m_total;
}

void PassProgress::Refreshed() {
  m_next = m_tick + 30;
  m_engine.host.Yield();
}

void MainPassProgress::At(size_t i) {
  if (!Due(i, false)) return;
  Engine& e = m_engine;
  e.progress.SetCaption(Caption::lblTotalFiles, std::to_string(i) + " of " +
                                                    std::to_string(m_total) + " Items");
  e.state.SkippedCount = int32_t(i) - e.state.CopiedCount - 1;
  const int width = BarWidthFor(i, m_total);
  if (width != e.progress.BarWidth(Bar::shpTotal)) e.progress.SetBarWidth(Bar::shpTotal, width);
  Refreshed();
}

void SecondPassProgress::At(size_t i) {
  if (!Due(i, true)) return;
  const int width = BarWidthFor(i, m_total);
  if (std::abs(width - m_engine.progress.BarWidth(Bar::shpProgress)) > 5)
    m_engine.progress.SetBarWidth(Bar::shpProgress, width);
  Refreshed();
}

}  // namespace dorvalin
