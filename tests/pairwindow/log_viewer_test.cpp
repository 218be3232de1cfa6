// The log viewer offscreen: no log, the 64,000-byte threshold, the list of a small log and the
// folders of its last pair.

#include <QDesktopServices>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include "support/qt_test_env.h"
#include "support/window_input.h"
#include "pairwindow/preview_fixture.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A log of exactly `size` bytes with two pairs; the second pair's folders hold escapes.
std::string LogOfSize(size_t size) {
  std::string text =
      "Dorvalin 1.0 - Started at today\n\n\nAction: Publish One\nSource: /first/\n"
      "Target: /first-target/\n\nCopied: a.txt\n\nAction: Publish Two\n"
      "Source:  /se\\ncond\\\\x/  \nTarget: /second-target/\n\nCopied: b\\nc.txt\nFrom: b.txt\n";
  const std::string tail = "\nDone.  0 bytes written in 0 Files, 0 Files deleted. today\n";
  while (text.size() + tail.size() + 80 <= size) text += std::string(79, 'x') + "\n";
  text += tail;
  text.resize(size, '\n');  // the last few bytes as empty lines
  return text;
}

}  // namespace

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls.append(url); }
};

class LogViewerTest : public QObject {
  Q_OBJECT

  UrlRecorder m_opened;

 private slots:
  void initTestCase() { QDesktopServices::setUrlHandler("file", &m_opened, "open"); }
  void init() { m_opened.urls.clear(); }

  void aMissingLogGivesTheInformationBox() {
    PreviewFixture f;
    QString text;
    AnswerNextBox(QMessageBox::Ok, &text);
    ViewLog(nullptr, *f.model, *f.engine);
    QCOMPARE(text, QString("There is not logged actions."));
    QVERIFY(m_opened.urls.isEmpty());
  }

  void aLogOf64000BytesGoesToTheDesktopsProgram() {
    PreviewFixture f;
    WriteFile(f.engine->log.Path(), LogOfSize(64000));
    QCOMPARE(ReadFile(f.engine->log.Path()).size(), size_t(64000));
    ViewLog(nullptr, *f.model, *f.engine);
    QCOMPARE(m_opened.urls.size(), 1);
    QCOMPARE(m_opened.urls[0], QUrl::fromLocalFile(Q(f.engine->log.Path())));
  }

  void aLogOf63999BytesIsListedWithTheLastPairsFolders() {
    PreviewFixture f;
    const std::string log = LogOfSize(63999);
    WriteFile(f.engine->log.Path(), log);
    bool shown = false;
    OnNextModal([&](QWidget* modal) {
      auto* w = qobject_cast<FormPreview*>(modal);
      QVERIFY(w);
      shown = true;
      QCOMPARE(w->findChild<QLabel*>("lblTitle")->text(), QString("Dorvalin Log"));
      QVERIFY(w->findChild<QPushButton*>("btnRun")->isHidden());
      QVERIFY(w->PreviewMode());
      EntryListModel& e = w->Entries();
      QCOMPARE(qsizetype(e.Count()), Q(log).count('\n'));
      QCOMPARE(e.TickCount(), 0);
      QCOMPARE(Q(e.Text(4)), QString("Source: /first/"));
      // Only the operations have check boxes.
      for (int i = 0; i < e.Count(); ++i) {
        const QString text = Q(e.Text(i));
        const bool operation = text.startsWith("Copied: ");
        QVERIFY2(bool(e.flags(e.index(i)) & Qt::ItemIsUserCheckable) == operation,
                 qPrintable(text));
      }
      QCOMPARE(e.At(Find(e, "Copied: a.txt")).checkable, true);
      QVERIFY(QTest::qWaitForWindowActive(w));
      auto* list = w->findChild<QListView*>("lstFiles");
      for (int i = 0; i < 4 && QApplication::focusWidget() != list; ++i) PressKey(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), list);
      PressKey(Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(e.TickCount(), 2);
      PressKey(Qt::Key_N, Qt::ControlModifier);
      QCOMPARE(Q(w->SourcePath()), Q("/se\ncond\\x/"));
      QCOMPARE(Q(w->TargetPath()), QString("/second-target/"));
      QCOMPARE(w->findChild<QListView*>("lstFiles")->palette().color(QPalette::Text),
               QColor(0, 0, 255));
      // The log's lines name their files below the last pair's folders, unescaped.
      w->SetCurrentEntry(Find(e, "Copied: b\\nc.txt"));
      PressKey(Qt::Key_O, Qt::ControlModifier);
      PressKey(Qt::Key_T, Qt::ControlModifier);
      // No context menu in the log viewer.
      w->PopUpMenu(QPoint(5, 5));
      QVERIFY(!w->findChild<QMenu*>("mnuMain")->isVisible());
      w->reject();
    });
    ViewLog(nullptr, *f.model, *f.engine);
    QVERIFY(shown);
    QCOMPARE(m_opened.urls.size(), 2);
    QCOMPARE(m_opened.urls[0], QUrl::fromLocalFile(Q("/se\ncond\\x/b\nc.txt")));
    QCOMPARE(m_opened.urls[1], QUrl::fromLocalFile(QString("/second-target/b\nc.txt")));
  }
};

DORVALIN_QTEST_MAIN(LogViewerTest)
#include "log_viewer_test.moc"
