// The main window driven by keys and clicks over real temporary folders, offscreen.

#include <QCheckBox>
#include <functional>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/engine.h"
#include "core/path_helpers.h"
#include "mainwindow/form_sync.h"
#include "pairwindow/form_preview.h"
#include "mainwindow/progress_panel.h"
#include "transfer/file_copier.h"
#include "support/qt_test_env.h"
#include "support/temp_tree.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

QLineEdit* Field(FormSync& w, const char* tip) {
  for (QLineEdit* edit : w.findChildren<QLineEdit*>())
    if ((edit->parentWidget() && edit->parentWidget()->toolTip().startsWith(tip)) ||
        edit->toolTip().startsWith(tip))
      return edit;
  return nullptr;
}

QLineEdit* SourceEdit(FormSync& w) { return Field(w, "Enter Source"); }
QLineEdit* TargetEdit(FormSync& w) { return Field(w, "Enter Target"); }
QLineEdit* DescriptionEdit(FormSync& w) { return Field(w, "Enter description"); }

QPushButton* Button(FormSync& w, const QString& text) {
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

QCheckBox* Box(FormSync& w, const QString& text) {
  for (QCheckBox* b : w.findChildren<QCheckBox*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Answers the next message box with `button` as soon as it is shown.
void AnswerNextBox(QMessageBox::StandardButton button) {
  QTimer::singleShot(0, [button] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
        return box->button(button)->click();
    AnswerNextBox(button);  // not shown yet
  });
}

// A 5-block source over a 6-block target: the copier sets the target aside and rewrites it.
// Returns the old target's content.
std::string LongCopyFixture(FormSync& w, const std::string& src, const std::string& dst) {
  const std::string old(6 * BlockSize, 'o');
  WriteFile(src + "big", std::string(5 * BlockSize, 'n'));
  WriteFile(dst + "big", old);
  for (QLineEdit* edit : {SourceEdit(w), TargetEdit(w)}) {
    edit->setText(QString::fromStdString(edit == SourceEdit(w) ? src : dst));
    emit edit->textEdited(edit->text());
  }
  return old;
}

// Calls `act` once, as soon as the copier shows the file it updates.
void WhenUpdating(FormSync& w, QTimer& watch, std::function<void()> act) {
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&w, &watch, act] {
    if (w.Progress().CaptionText(Caption::lblCopying).rfind("Updating: ", 0) != 0) return;
    watch.stop();
    act();
  });
  watch.start();
}

std::string StoreText(const char* mru) {
  return std::string("[MRU]\n") + mru;
}

}  // namespace

class FormSyncTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SettingsStore> m_store;
  std::unique_ptr<EditorModel> m_model;
  std::unique_ptr<FormSync> m_window;

  FormSync& Open(const std::string& settings) {
    m_window.reset();
    m_model.reset();
    WriteFile(SettingsStore::DefaultPath(), settings);
    m_store = std::make_unique<SettingsStore>(SettingsStore::DefaultPath());
    m_model = std::make_unique<EditorModel>(*m_store);
    m_model->Load();
    m_window = std::make_unique<FormSync>(*m_model);
    m_window->SetPairWindows(MakePairWindows(m_window.get(), *m_model, m_window->SyncEngine()));
    m_window->show();
    (void)QTest::qWaitForWindowExposed(m_window.get());
    return *m_window;
  }

 private slots:
  void cleanup() {
    m_window.reset();
    m_model.reset();
    m_store.reset();
  }

  void typingAStoredPairSwitchesToItAndOneLetterMoreIsNew() {
    FormSync& w = Open(StoreText("Count=2\nSource1=/s1/\nTarget1=/t1/\nDescription1=One\n"
                                 "Source2=/s2/\nTarget2=/t2/\nDescription2=Two\n"));
    SourceEdit(w)->clear();
    QTest::keyClicks(SourceEdit(w), "/s2/");
    TargetEdit(w)->selectAll();
    QTest::keyClicks(TargetEdit(w), "/t2/");
    QCOMPARE(w.Model().CurrentPair(), 1);
    QCOMPARE(DescriptionEdit(w)->text(), QString("Two"));
    QVERIFY(w.findChild<QLabel*>() != nullptr);
    QCOMPARE(QString::fromStdString(w.Model().PairLabel()), QString("Pair: 2 of 2"));
    QTest::keyClicks(TargetEdit(w), "x");
    QCOMPARE(QString::fromStdString(w.Model().PairLabel()), QString("New Pair"));
  }

  void ctrlSStoresANewPairAtTheTop() {
    FormSync& w = Open(StoreText("Count=1\nSource1=/old/\nTarget1=/t/\n"));
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    SourceEdit(w)->clear();
    QTest::keyClicks(SourceEdit(w), QString::fromStdString(src));
    TargetEdit(w)->clear();
    QTest::keyClicks(TargetEdit(w), QString::fromStdString(dst));
    QTest::keyClick(SourceEdit(w), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.Model().Pairs().size(), size_t(2));
    QCOMPARE(QString::fromStdString(w.Model().Pairs()[0].Source()), QString::fromStdString(src));
    QCOMPARE(w.Model().CurrentPair(), 0);
    m_store->Reload();
    QCOMPARE(QString::fromStdString(m_store->Get("MRU", "Source2")), QString("/old/"));
    QTest::keyClick(SourceEdit(w), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.Model().Pairs().size(), size_t(2));  // a stored pair is not added again
  }

  void pageUpAndPageDownStopAtTheEnds() {
    FormSync& w = Open(StoreText("Count=2\nSource1=/a/\nTarget1=/b/\nSource2=/c/\nTarget2=/d/\n"));
    QTest::keyClick(SourceEdit(w), Qt::Key_PageDown);
    QCOMPARE(w.Model().SelectedPair(), 0);  // no selection counts as -1
    QTest::keyClick(SourceEdit(w), Qt::Key_PageUp);
    QCOMPARE(w.Model().SelectedPair(), 0);
    QTest::keyClick(SourceEdit(w), Qt::Key_PageDown);
    QTest::keyClick(SourceEdit(w), Qt::Key_PageDown);
    QCOMPARE(w.Model().SelectedPair(), 1);
    QCOMPARE(TargetEdit(w)->text(), QString("/d/"));
    QTest::keyClick(TargetEdit(w), Qt::Key_PageUp, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(w.Model().SelectedPair(), 0);  // whatever modifiers are held
  }

  void enteringAFieldSelectsItsText() {
    FormSync& w = Open(StoreText("Count=1\nSource1=/a/\nTarget1=/b/\n"));
    w.Model().SelectPair(0);
    QTest::mouseClick(TargetEdit(w), Qt::LeftButton);
    QTRY_COMPARE(TargetEdit(w)->selectedText(), QString("/b/"));
  }

  void tickingCompareDisablesTheDateBoxUntilARunEnablesIt() {
    FormSync& w = Open(StoreText("Count=2\nSource1=/a/\nTarget1=/b/\nSource2=/c/\nTarget2=/d/\n"));
    QCheckBox* date = Box(w, "Do not update if the target file is newer than source file");
    QTest::mouseClick(Box(w, "Do not compare date/time of files"), Qt::LeftButton);
    QVERIFY(!date->isEnabled());
    w.EnableControls(false);
    w.EnableControls(true);
    QVERIFY(date->isEnabled());
    w.Model().SelectPair(1);  // loading a pair does not lock it again
    QVERIFY(date->isEnabled());
    QTest::mouseClick(Box(w, "Do not compare date/time of files"), Qt::LeftButton);
    QVERIFY(date->isEnabled());
  }

  void enterRunsThePair() {
    FormSync& w = Open("");
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "f", "x");
    SourceEdit(w)->setText(QString::fromStdString(src));
    emit SourceEdit(w)->textEdited(SourceEdit(w)->text());
    TargetEdit(w)->setText(QString::fromStdString(dst));
    emit TargetEdit(w)->textEdited(TargetEdit(w)->text());
    TargetEdit(w)->setFocus();
    QTest::keyClick(TargetEdit(w), Qt::Key_Return);
    QVERIFY(Exists(dst + "f"));
  }

  void shiftDownSearchesTheDescriptions() {
    FormSync& w = Open(StoreText("Count=3\nSource1=/a/\nDescription1=Photos\nSource2=/b/\n"
                                 "Description2=Web site\nSource3=/c/\nDescription3=Music\n"));
    DescriptionEdit(w)->setFocus();
    DescriptionEdit(w)->clear();
    QTest::keyClicks(DescriptionEdit(w), "web");
    QTest::keyClick(DescriptionEdit(w), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(w.Model().SelectedPair(), 1);
    QCOMPARE(SourceEdit(w)->text(), QString("/b/"));
  }

  void typingAPathCompletesItWithTheRestSelected() {
    FormSync& w = Open("");
    const std::string root = MakeTempFolder("complete");
    MakeFolder(root + "Program Files");
    SourceEdit(w)->clear();
    QTest::keyClicks(SourceEdit(w), QString::fromStdString(root + "Pro"));
    QCOMPARE(SourceEdit(w)->text(), QString::fromStdString(root + "Program Files/"));
    QCOMPARE(SourceEdit(w)->selectedText(), QString("gram Files/"));
  }

  void choosingDeleteHidesTheDateBox() {
    FormSync& w = Open("");
    QCheckBox* date = Box(w, "Do not update if the target file is newer than source file");
    w.Model().SelectAction(kDelete);
    QVERIFY(!date->isVisible());
    w.Model().SelectAction(kCopy);
    QVERIFY(date->isVisible());
  }

  void changingTheActionOfAStoredPairAsks() {
    FormSync& w = Open(StoreText("Count=1\nSource1=/a/\nTarget1=/b/\nAction1=2\n"));
    w.Model().SelectPair(0);
    QComboBox* action = nullptr;
    for (QComboBox* box : w.findChildren<QComboBox*>())
      if (!box->isEditable()) action = box;
    QVERIFY(action);
    AnswerNextBox(QMessageBox::No);
    action->setCurrentIndex(kCopy);
    emit action->activated(kCopy);
    QCOMPARE(w.Model().Pairs()[0].action, int(kSync));
    QCOMPARE(w.Model().Action(), int(kCopy));
    AnswerNextBox(QMessageBox::Yes);
    emit action->activated(kMove);
    QCOMPARE(w.Model().Pairs()[0].action, int(kMove));
  }

  void aRunShowsTheCountersAndTheSummaryAndWritesTheLog() {
    FormSync& w = Open("");
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    for (int i = 0; i < 5; ++i) WriteFile(src + "f" + std::to_string(i), std::string(300, 'x'));
    SourceEdit(w)->setText(QString::fromStdString(src));
    emit SourceEdit(w)->textEdited(SourceEdit(w)->text());
    TargetEdit(w)->setText(QString::fromStdString(dst));
    emit TargetEdit(w)->textEdited(TargetEdit(w)->text());
    QTest::mouseClick(Button(w, "Run >"), Qt::LeftButton);
    ProgressPanel& p = w.Progress();
    QCOMPARE(QString::fromStdString(p.CaptionText(Caption::lblCopying)), QString("5 Files Copied"));
    QCOMPARE(QString::fromStdString(p.CaptionText(Caption::lblWrite)),
             QString("1.5KB  5 Files"));
    QVERIFY(p.CopyingIsLink());
    QCOMPARE(Button(w, "Run >")->isEnabled(), true);
    QVERIFY(Exists(dst + "f4"));
    const std::string log = ReadFile(w.SyncEngine().log.Path());
    QVERIFY(log.find("Copied: f0") != std::string::npos);
    QVERIFY(log.find("Done.  1.5KB written in 5 Files, 0 Files deleted.") != std::string::npos);
  }

  // The whole run's bytes: a second run that changes nothing still goes through all of them.
  void aRunFillsTheBytesBarWithTheWholeRunsBytes() {
    FormSync& w = Open("");
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    for (int i = 0; i < 4; ++i) WriteFile(src + "f" + std::to_string(i), std::string(3000, 'x'));
    SourceEdit(w)->setText(QString::fromStdString(src));
    emit SourceEdit(w)->textEdited(SourceEdit(w)->text());
    TargetEdit(w)->setText(QString::fromStdString(dst));
    emit TargetEdit(w)->textEdited(TargetEdit(w)->text());
    const QString total = QString::fromStdString(FormatSize(12000));
    for (int run = 0; run < 2; ++run) {
      QTest::mouseClick(Button(w, "Run >"), Qt::LeftButton);
      ProgressPanel& p = w.Progress();
      QCOMPARE(p.BytesBarWidth(), kBarScale);
      QVERIFY2(p.BytesText().startsWith(total + " of " + total + ", "), qPrintable(p.BytesText()));
      QVERIFY(p.BytesText().endsWith(" left"));
    }
  }

  void stopDuringALongCopyRestoresTheSetAsideTarget() {
    FormSync& w = Open("");
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    const std::string old = LongCopyFixture(w, src, dst);
    // Press Stop as soon as the copier shows the file it updates.
    QTimer watch;
    WhenUpdating(w, watch, [&] { Button(w, "Stop")->click(); });
    QTest::mouseClick(Button(w, "Run >"), Qt::LeftButton);
    QVERIFY(!w.Running());
    QVERIFY(ReadFile(dst + "big") == old);
    QVERIFY(!Exists(dst + "big.Dorvalin1"));
    QVERIFY(ReadFile(w.SyncEngine().log.Path()).find("Done.") != std::string::npos);
  }

  void closingDuringARunStopsItFirstAndThenSaves() {
    FormSync& w = Open("");
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    const std::string old = LongCopyFixture(w, src, dst);
    QTimer watch;
    WhenUpdating(w, watch, [&] { w.close(); });
    QTest::mouseClick(Button(w, "Run >"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(ReadFile(dst + "big") == old);
    QVERIFY(ReadFile(w.SyncEngine().log.Path()).find("Done.") != std::string::npos);
    m_store->Reload();
    QCOMPARE(QString::fromStdString(m_store->Get("Settings", "Source")), QString::fromStdString(src));
  }
};

DORVALIN_QTEST_MAIN(FormSyncTest)
#include "form_sync_test.moc"
