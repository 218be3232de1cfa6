#include "engine/sync_progress.h"

#include <cmath>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/report_vocabulary.h"
#include "platform/environment.h"

namespace dorvalin {

void DriverScanObserver::Yield() { m_engine.host.Yield(); }

void DriverScanObserver::FolderUnreadable(const std::string& folder, int error) {
  (void)error;
  m_unreadable.push_back(folder);
  AddReportLine(m_engine, report::Error(report::PathMessage(folder, "")));
}

int BarWidthFor(size_t i, size_t n) {
  if (n == 0) return kBarScale;
  return int(std::nearbyint(double(kBarScale) * double(i) / double(n)));  // ties to even
}

void MainPassProgress::At(size_t i) {
  const int64_t tick = platform::MonotonicMs();
  if (tick < m_next && i != m_total) return;
  Engine& e = m_engine;
  e.progress.SetCaption(Caption::lblTotalFiles, std::to_string(i) + " of " +
                                                    std::to_string(m_total) + " Items");
  e.state.SkippedCount = int32_t(i) - e.state.CopiedCount - 1;
  const int width = BarWidthFor(i, m_total);
  if (width != e.progress.BarWidth(Bar::shpTotal)) e.progress.SetBarWidth(Bar::shpTotal, width);
  m_next = tick + 30;
  e.host.Yield();
}

void SecondPassProgress::At(size_t i) {
  const int64_t tick = platform::MonotonicMs();
  if (tick <= m_next && i != m_total) return;
  Engine& e = m_engine;
  const int width = BarWidthFor(i, m_total);
  if (std::abs(width - e.progress.BarWidth(Bar::shpProgress)) > 5)
    e.progress.SetBarWidth(Bar::shpProgress, width);
  m_next = tick + 30;
  e.host.Yield();
}

}  // namespace dorvalin
