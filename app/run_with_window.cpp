#include "run_with_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

#include "mainwindow/form_sync.h"
#include "pairwindow/form_preview.h"
#include "session/editor_model.h"
#include "session/start_sequence.h"
#include "storage/settings_store.h"

namespace dorvalin {

int RunWithWindow(int argc, char** argv, const CommandLine& line) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Dorvalin"));
  QGuiApplication::setDesktopFileName(QStringLiteral("dorvalin"));
  SettingsStore store(SettingsStore::DefaultPath());
  EditorModel model(store);
  const StartOutcome start = LoadAndApplyCommandLine(model, line);
  if (!start.ok()) return 2;
  FormSync window(model);
  window.SetPairWindows(MakePairWindows(&window, model, window.SyncEngine()));
  window.SetCompareAll(start.compareAll);
  window.SyncEngine().settings.allowDeletions = line.Has("allow-deletions");
  if (!line.Batch() && !line.Once()) {
    window.show();
    return app.exec();
  }
  if (!line.Has("hide")) window.show();
  // A batch or single run shown in the window ends the program when it is done.
  if (line.Once()) {
    line.Has("preview") ? window.PreviewClicked() : window.RunClicked();
  } else {
    const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    window.RunSelectedPairs(line.Has("previewall"), line.Has("runall") || ctrl);
  }
  window.close();
  return RunFailed(window.SyncEngine().state) ? 1 : 0;
}

}  // namespace dorvalin
