#include "transfer/copy_progress.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/engine.h"
#include "platform/environment.h"
#include "transfer/file_copier.h"

namespace dorvalin {

namespace {

std::string PercentText(float percentage) {
  char text[32];
  snprintf(text, sizeof text, "%.1f", double(percentage));
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s + "%";
}

}  // namespace

std::string TimeRemainingText(int64_t r) {
  if (r < 5) return "";
  if (r <= 60) return std::to_string(r) + " Secs Remaining";
  if (r <= 3600)
    return std::to_string(r / 60) + " Mins " + std::to_string(r % 60) + " Secs Remaining";
  return std::to_string(r / 3600) + " Hours " + std::to_string((r % 3600) / 60) +
         " Mins Remaining";
}

CopyProgress::CopyProgress(Engine& engine, uint64_t sourceSize, int64_t startSeconds)
    : m_engine(engine), m_size(sourceSize), m_start(startSeconds),
      m_enabled(sourceSize > 1000000) {}

void CopyProgress::AtBlock(uint64_t position) {
  m_engine.overall.Within(position - 1);
  if (!m_enabled) return;
  const int64_t now = platform::MonotonicMs();
  if (now < m_nextTick) return;
  const double fraction = double(position) / double(m_size);
  const float percentage = float(std::floor(fraction * 1000) / 10);
  const int width = int(std::lround(kBarScale * double(percentage) / 100));
  ProgressDisplay& display = m_engine.progress;
  if (std::abs(display.BarWidth(Bar::shpProgress) - width) > 3) {
    display.SetBarWidth(Bar::shpProgress, width);
    display.SetCaption(Caption::lblProgress, PercentText(percentage));
    m_shown = true;
    if (std::lround(double(percentage) * 10) % 5 == 0) {
      const int64_t elapsed = int64_t(time(nullptr)) - m_start;
      const int64_t remaining = int64_t(double(elapsed) / fraction - double(elapsed));
      display.SetCaption(Caption::lblTimeRemaining, TimeRemainingText(remaining));
    }
  }
  m_engine.host.Yield();
  m_nextTick = now + 100;
}

}  // namespace dorvalin
