// The window meets another run in progress and a log it cannot write the way a user does: Enter
// presses Run, the box says why, and the disk shows what happened.

#include <QtTest>
#include <unistd.h>

#include "core/action_log.h"
#include "core/run_lock.h"
#include "mainwindow/form_sync_fixture.h"
#include "support/qt_test_env.h"

using namespace dorvalin;
using namespace dorvalin::testing;

class RunLockWindowTest : public QObject {
  Q_OBJECT

  std::string m_source, m_target;

  std::string Pair() {
    m_source = MakeTempFolder("src");
    m_target = MakeTempFolder("dst");
    WriteFile(m_source + "a.txt", "a");
    return StoreText("Count=1\nSource1=" + m_source + "\nTarget1=" + m_target + "\n");
  }

  // Presses Enter (Run is the default button) and returns the text of the box that follows.
  QString RunAndReadTheBox(WindowFixture& f) {
    QString said;
    OnNextWindow<QMessageBox>([&said](QMessageBox* box) {
      said = box->text();
      box->accept();
    });
    f.model->SelectPair(0);
    PressKey(Qt::Key_Return);
    return said;
  }

 private slots:
  void runWhileAnotherRunsShowsTheMessageAndStaysIdle() {
    WindowFixture f(Pair());
    QVERIFY(f.active);
    WriteFile(DefaultLogPath(), "the other run's log\n");
    RunLock other;  // another open of the lock file: another holder, as another process is
    int holder = 0;
    QVERIFY(other.Acquire(DefaultLogPath(), &holder));
    QCOMPARE(RunAndReadTheBox(f), "Another Dorvalin run is in progress (process " +
                                      QString::number(getpid()) + ").");
    QCOMPARE(ReadFile(DefaultLogPath()), std::string("the other run's log\n"));
    QVERIFY(RelativeEntries(m_target).empty());
    QVERIFY(f.window->SyncEngine().state.Refused);
    QPushButton* run = Captioned<QPushButton>(*f.window, "Run >");
    QVERIFY(run && run->isEnabled());
    QVERIFY(FieldWidget(*f.window, kSourceTip)->isEnabled());

    other.Release();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    PressKey(Qt::Key_Return);
    QTRY_COMPARE(ReadFile(m_target + "a.txt"), std::string("a"));
    QVERIFY(!f.window->SyncEngine().state.Refused);
  }

  void logThatCannotBeWrittenIsSaidInABoxAndTheRunGoesOn() {
    WindowFixture f(Pair());
    QVERIFY(f.active);
    unlink(DefaultLogPath().c_str());
    MakeFolder(DefaultLogPath() + "/");
    QCOMPARE(RunAndReadTheBox(f), "Error: the log cannot be written: " +
                                      QString::fromStdString(DefaultLogPath()) + " (a folder)");
    QTRY_COMPARE(ReadFile(m_target + "a.txt"), std::string("a"));
    rmdir(DefaultLogPath().c_str());
  }
};

DORVALIN_QTEST_MAIN(RunLockWindowTest)
#include "run_lock_window_test.moc"
