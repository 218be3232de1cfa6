#include "engine/sync_progress.h"

#include <cmath>
#include <cstdlib>

#include "core/engine.h"
#include "core/path_helpers.h"
#include "core/report_vocabulary.h"
#include "core/run_counters.h"
#include "platform/environment.h"
#include "platform/folder_cursor.h"

namespace dorvalin {

void DriverScanObserver::Yield() { m_engine.host.Yield(); }

bool DriverScanObserver::Stopped() const { return m_engine.stop.Requested(); }

void DriverScanObserver::FolderUnreadable(const std::string& folder, int error) {
  (void)error;
  m_unreadable.push_back(folder);
  AddReportLine(m_engine, report::Error(report::PathMessage(folder, "")));
}

std::vector<uint64_t> NoteTotals(Engine& engine, const EntryList& list) {
  std::vector<uint64_t> sizes;
  if (!engine.overall.On()) return sizes;
  sizes.reserve(list.size());
  platform::FolderCursor cursor;
  uint64_t total = 0;
  for (const std::string& entry : list) {
    uint64_t size = 0;
    if (!EndsWithSep(entry)) {
      const platform::FileStatus st = cursor.Stat(entry);
      if (st.kind == platform::EntryKind::File) size = st.size;
    }
    sizes.push_back(size);
    total += size;
  }
  engine.overall.AddTotals(total, list.size());
  return sizes;
}

std::string MainPhase(const Engine& engine) {
  if (engine.state.PreviewMode) return "Previewing";
  switch (engine.job.Action()) {
    case kMove:
    case kMoveReplace: return "Moving";
    case kRename: return "Renaming";
    case kDelete: return "Deleting";
    default: return "Copying";
  }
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
  ShowCounters(m_engine);
  m_engine.host.Yield();
}

void CountSkipped(Engine& engine, size_t walked) {
  RunState& s = engine.state;
  s.SkippedCount = s.PairSkippedBase + int32_t(walked) - (s.CopiedCount - s.PairCopiedBase);
}

void MainPassProgress::At(size_t i) {
  if (!Due(i, false)) return;
  Engine& e = m_engine;
  e.progress.SetCaption(Caption::lblTotalFiles, std::to_string(i) + " of " +
                                                    std::to_string(m_total) + " Items");
  CountSkipped(e, i - 1);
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
