// The log viewer's "Undo This Run...": after a Refresh run from the main window, F4 opens the
// log, the button shows what the undo will do, and Undo puts the trashed file back on disk.

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "mainwindow/form_sync.h"
#include "pairwindow/form_preview.h"
#include "support/qt_test_env.h"
#include "support/temp_tree.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

// Calls `act` with the modal window of class `T` as soon as it is shown.
template <typename T>
void WhenShown(std::function<void(T&)> act) {
  QTimer::singleShot(10, [act] {
    auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!modal) return WhenShown<T>(act);
    act(*modal);
  });
}

QAbstractButton* ButtonCalled(QWidget& window, const QString& text) {
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace

class UndoThisRunTest : public QObject {
  Q_OBJECT

 private slots:
  void theLogViewerTakesTheRunBack() {
    const std::string source = MakeTempFolder("src"), target = MakeTempFolder("dst");
    WriteFile(source + "kept", "k");
    WriteFile(target + "kept", "k");
    WriteFile(target + "only", "only in the target");
    WriteFile(SettingsStore::DefaultPath(), "[MRU]\nCount=1\nSource1=" + source +
                                                "\nTarget1=" + target + "\nAction1=3\n");
    SettingsStore store(SettingsStore::DefaultPath());
    EditorModel model(store);
    model.Load();
    model.SelectPair(0);
    FormSync window(model);
    window.SetPairWindows(MakePairWindows(&window, model, window.SyncEngine()));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!Exists(target + "only"));

    QString plan;
    bool buttonShown = false;
    WhenShown<FormPreview>([&](FormPreview& log) {
      QAbstractButton* undo = ButtonCalled(log, "&Undo This Run...");
      buttonShown = undo && undo->isVisible();
      if (!buttonShown) return log.reject();
      WhenShown<QMessageBox>([&](QMessageBox& box) {
        plan = box.detailedText();
        ButtonCalled(box, "&Undo")->click();
      });
      QTest::mouseClick(undo, Qt::LeftButton);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QVERIFY(buttonShown);
    QVERIFY2(plan.contains(QString::fromStdString("Restore: " + target + "only")),
             qPrintable(plan));
    QCOMPARE(QString::fromStdString(ReadFile(target + "only")), QString("only in the target"));
    QCOMPARE(QString::fromStdString(ReadFile(target + "kept")), QString("k"));
  }
};

DORVALIN_QTEST_MAIN(UndoThisRunTest)
#include "undo_this_run_test.moc"
