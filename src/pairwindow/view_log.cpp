// The log viewer: the last run's action log in the list, or in the desktop's program when it is
// large.

#include <QApplication>
#include <QMessageBox>
#include <fstream>
#include <sstream>

#include "core/engine.h"
#include "pairwindow/form_preview.h"
#include "session/log_listing.h"
#include "pairwindow/shell_open.h"
#include "core/action_log.h"
#include "transfer/file_access.h"

namespace dorvalin {

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void ViewLog(QWidget* owner, EditorModel& model, Engine& engine) {
  const std::string path = engine.log.Path().empty() ? DefaultLogPath() : engine.log.Path();
  if (!FileExists(path)) {
    QMessageBox::information(owner, QStringLiteral("Dorvalin"),
                             QStringLiteral("There is not logged actions."));
    return;
  }
  if (FileSize(path, false) >= kLogListLimit) return OpenPath(path);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LogListing listing = ReadLogListing(ReadText(path));
  QApplication::restoreOverrideCursor();
  FormPreview window(owner, model, engine);
  window.ShowLog(std::move(listing));
}

}  // namespace dorvalin
