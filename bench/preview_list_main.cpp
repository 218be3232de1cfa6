// Fills the preview list with planned operations (100,000 by default), shows it offscreen, and
// prints the time to show it, the time to scroll through it page by page, and the memory it takes
// per line. bench/preview_list runs it.

#include <unistd.h>

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/quiet_host.h"
#include "session/editor_model.h"
#include "pairwindow/form_preview.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// What a preview of a large Publish pair lists: the header, then one "Copy: " or "Update: "
// line per file below the target root, every tenth with its "From: " line.
std::vector<dorvalin::PreviewEntry> PlannedOperations(int count) {
  using dorvalin::ReportPiece;
  std::vector<dorvalin::PreviewEntry> entries;
  entries.reserve(size_t(count) + size_t(count) / 10 + 8);
  entries.push_back({ReportPiece{"Action: Publish Photos", "", false}, false});
  entries.push_back({ReportPiece{"Source: ", "/home/user/Pictures/Photos/", true}, false});
  entries.push_back({ReportPiece{"Target: ", "/media/backup/Photos/", true}, false});
  for (int i = 0; i < count; ++i) {
    char name[96];
    std::snprintf(name, sizeof name, "%04d/holiday-%02d/IMG_%06d.jpg", 2000 + i % 25, i % 12, i);
    entries.push_back({ReportPiece{i % 3 ? "Copy: " : "Update: ", name, true}, true});
    if (i % 10 == 0) entries.push_back({ReportPiece{"From: ", name, true}, false});
  }
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dorvalin::SettingsStore store("/nonexistent/Dorvalin.conf");  // never written
  dorvalin::EditorModel model(store);
  dorvalin::QuietHost host;
  dorvalin::Engine engine(model, host, host);

  const long before = ResidentBytes();
  std::vector<dorvalin::PreviewEntry> entries = PlannedOperations(count);
  const size_t lines = entries.size();
  dorvalin::FormPreview window(nullptr, model, engine);
  double showMs = 0, scrollMs = 0, worstPageMs = 0;
  int pages = 0, paints = 0;
  long shownBytes = 0;
  const Clock::time_point start = Clock::now();
  // Measured once the window is on the (offscreen) screen and has painted the list.
  std::function<void()> measure = [&] {
    auto* list = window.findChild<QListView*>("lstFiles");
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
      QTimer::singleShot(1, measure);
      return;
    }
    PaintCounter painted;
    list->viewport()->installEventFilter(&painted);
    list->viewport()->repaint();
    const Clock::time_point shown = Clock::now();
    showMs = Ms(start, shown);
    shownBytes = ResidentBytes();
    QScrollBar* bar = list->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
      const Clock::time_point page = Clock::now();
      bar->setValue(value);
      list->viewport()->repaint();
      worstPageMs = std::max(worstPageMs, Ms(page, Clock::now()));
      ++pages;
    }
    scrollMs = Ms(shown, Clock::now());
    paints = painted.paints;
    window.reject();
  };
  QTimer::singleShot(0, measure);
  window.ShowPreviewActions(std::move(entries));

  std::printf("lines:            %zu (%d planned operations)\n", lines, count);
  std::printf("show:             %.0f ms (goal < 2000 ms)\n", showMs);
  std::printf(
      "scroll through:   %.0f ms for %d pages, %.2f ms a page on average, %.2f ms at worst\n",
      scrollMs, pages, pages ? scrollMs / pages : 0.0, worstPageMs);
  std::printf("pages painted:    %d\n", paints);
  std::printf("memory:           %.0f bytes per line (resident, the window included)\n",
              double(shownBytes - before) / double(lines));
  return 0;
}
