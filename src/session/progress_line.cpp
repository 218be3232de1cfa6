#include "session/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/path_helpers.h"
#include "core/report_line.h"

namespace dorvalin {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The last `keep` characters of UTF-8 `text`.
std::string Tail(const std::string& text, size_t keep) {
  size_t start = text.size();
  for (size_t seen = 0; start > 0 && seen < keep;) {
    --start;
    if (!IsContinuation(text[start])) ++seen;
  }
  return text.substr(start);
}

// The first `keep` characters of UTF-8 `text`.
std::string Head(const std::string& text, size_t keep) {
  size_t end = 0;
  for (size_t seen = 0; end < text.size(); ++end) {
    if (!IsContinuation(text[end]) && seen++ == keep) break;
  }
  return text.substr(0, end);
}

std::string Clock(int64_t seconds) {
  char text[32];
  if (seconds >= 3600)
    snprintf(text, sizeof text, "%lld:%02lld:%02lld", (long long)(seconds / 3600),
             (long long)(seconds / 60 % 60), (long long)(seconds % 60));
  else
    snprintf(text, sizeof text, "%lld:%02lld", (long long)(seconds / 60), (long long)(seconds % 60));
  return text;
}

}  // namespace

size_t TextWidth(const std::string& text) {
  size_t width = 0;
  for (char c : text) width += !IsContinuation(c);
  return width;
}

int OverallPercent(const OverallProgress& f) {
  double done = double(f.doneBytes), total = double(f.totalBytes);
  if (f.totalBytes == 0) done = double(f.doneItems), total = double(f.totalItems);
  if (total <= 0) return 0;
  return int(std::floor(100.0 * std::min(done, total) / total));
}

double OverallSpeed(const OverallProgress& f) {
  const int64_t elapsed = f.nowMs - f.startMs;
  if (f.startMs == 0 || elapsed < 500) return -1;
  return double(f.doneBytes) * 1000.0 / double(elapsed);
}

std::string OverallTimeLeft(const OverallProgress& f) {
  const double speed = OverallSpeed(f);
  if (f.doneBytes >= f.totalBytes) return speed < 0 ? "--:--" : Clock(0);
  if (speed <= 0) return "--:--";
  return Clock(int64_t(std::ceil(double(f.totalBytes - f.doneBytes) / speed)));
}

std::string OverallBytes(const OverallProgress& f) {
  return FormatSize(double(f.doneBytes)) + " of " + FormatSize(double(f.totalBytes));
}

std::string ProgressLineText(const OverallProgress& f, size_t width) {
  std::string text = f.phase;
  // Compact, so that a file's name still has room on 80 columns.
  if (f.totalItems > 0) {
    const double speed = OverallSpeed(f);
    text += " " + std::to_string(OverallPercent(f)) + "% " + FormatSize(double(f.doneBytes)) +
            "/" + FormatSize(double(f.totalBytes)) + " " +
            (speed < 0 ? std::string("--") : FormatSize(speed) + "/s") + " " +
            OverallTimeLeft(f) + " left " + FormatGrouped(f.doneItems) + "/" +
            FormatGrouped(f.totalItems);
  }
  const std::string name = EscapePath(f.currentFile);
  const size_t used = TextWidth(text);
  if (used >= width) return Head(text, width);
  if (!name.empty() && used + 2 < width) {
    const size_t room = width - used - 2;
    text += "  " + (TextWidth(name) <= room ? name : room > 3 ? "..." + Tail(name, room - 3) : "");
  }
  return text;
}

}  // namespace dorvalin
