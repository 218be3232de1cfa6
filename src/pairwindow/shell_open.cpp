#include "pairwindow/shell_open.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#ifdef DORVALIN_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

#include "core/path_helpers.h"
#include "session/line_path.h"

namespace dorvalin {

namespace {

QUrl FileUrl(const std::string& path) {
  return QUrl::fromLocalFile(QFile::decodeName(path.c_str()));
}

bool ShowItem(const std::string& path) {
#ifdef DORVALIN_HAVE_DBUS
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{FileUrl(path).toString()} << QString();
  // A short wait: a file manager that is not there must not freeze the window.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
  return reply.type() == QDBusMessage::ReplyMessage;
#else
  (void)path;
  return false;
#endif
}

}  // namespace

void OpenPath(const std::string& path) {
  if (!IsAbsolutePath(path)) return;
  (void)QDesktopServices::openUrl(FileUrl(path));
}

void ShowInFolder(const std::string& path) {
  if (!IsAbsolutePath(path)) return;
  if (EndsWithSep(path)) return OpenPath(path);
  if (!ShowItem(path)) OpenPath(GetParentPath(path));
}

}  // namespace dorvalin
