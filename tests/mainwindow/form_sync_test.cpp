// The main window driven by keys and clicks over real temporary folders, offscreen. Every key goes
// through the window to the focus widget, as the window system sends it.

#include "support/qt_test_env.h"
#include "mainwindow/form_sync_fixture.h"
#include "core/action_log.h"
#include "core/path_helpers.h"
#include "transfer/file_copier.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A 5-block source over a 6-block target: the copier sets the target aside and rewrites it.
// Returns the old target's content.
std::string LongCopyFixture(FormSync& w, const std::string& src, const std::string& dst) {
  const std::string old(6 * BlockSize, 'o');
  WriteFile(src + "big", std::string(5 * BlockSize, 'n'));
  WriteFile(dst + "big", old);
  TypeInto(w, kSourceTip, src);
  TypeInto(w, kTargetTip, dst);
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

const char* kThreeDescriptions =
    "Count=3\nSource1=/a/\nTarget1=/x/\nDescription1=Photos\nSource2=/b/\nTarget2=/y/\n"
    "Description2=Publish web site\nSource3=/music/\nTarget3=/z/\nDescription3=Publish music\n";

}  // namespace

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls.append(url); }
};

class FormSyncTest : public QObject {
  Q_OBJECT

  UrlRecorder m_opened;
  std::unique_ptr<WindowFixture> m_fixture;

  FormSync& Open(const std::string& settings) {
    m_fixture.reset();
    m_fixture = std::make_unique<WindowFixture>(settings);
    [&] { QVERIFY(m_fixture->active); }();
    return *m_fixture->window;
  }
  QString Text(const char* tip) { return FieldLine(*m_fixture->window, tip)->text(); }

 private slots:
  void initTestCase() {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QDesktopServices::setUrlHandler("file", &m_opened, "open");
  }
  void init() { m_opened.urls.clear(); }
  void cleanup() { m_fixture.reset(); }

  void typingAStoredPairSwitchesToItAndOneLetterMoreIsNew() {
    FormSync& w = Open(StoreText("Count=2\nSource1=/s1/\nTarget1=/t1/\nDescription1=One\n"
                                 "Source2=/s2/\nTarget2=/t2/\nDescription2=Two\n"));
    TypeInto(w, kSourceTip, "/s2/");
    TypeInto(w, kTargetTip, "/t2/");
    QCOMPARE(w.Model().CurrentPair(), 1);
    QCOMPARE(Text(kDescriptionTip), QString("Two"));
    QCOMPARE(Q(w.Model().PairLabel()), QString("Pair: 2 of 2"));
    TypeText("x");
    QCOMPARE(Q(w.Model().PairLabel()), QString("New Pair"));
  }

  void ctrlSStoresANewPairAtTheTop() {
    FormSync& w = Open(StoreText("Count=1\nSource1=/old/\nTarget1=/t/\n"));
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    TypeInto(w, kSourceTip, src);
    TypeInto(w, kTargetTip, dst);
    PressKey(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.Model().Pairs().size(), size_t(2));
    QCOMPARE(Q(w.Model().Pairs()[0].Source()), Q(src));
    QCOMPARE(w.Model().CurrentPair(), 0);
    QCOMPARE(QApplication::focusWidget(), FieldWidget(w, kSourceTip));
    m_fixture->store->Reload();
    QCOMPARE(Q(m_fixture->store->Get("MRU", "Source2")), QString("/old/"));
    PressKey(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.Model().Pairs().size(), size_t(2));  // a stored pair is not added again
  }

  void pageUpAndPageDownStopAtTheEnds() {
    FormSync& w = Open(StoreText("Count=2\nSource1=/a/\nTarget1=/b/\nSource2=/c/\nTarget2=/d/\n"));
    ClickOn(FieldWidget(w, kSourceTip));
    PressKey(Qt::Key_PageDown);
    QCOMPARE(w.Model().SelectedPair(), 0);  // no selection counts as -1
    PressKey(Qt::Key_PageUp);
    QCOMPARE(w.Model().SelectedPair(), 0);
    PressKey(Qt::Key_PageDown);
    PressKey(Qt::Key_PageDown);
    QCOMPARE(w.Model().SelectedPair(), 1);
    QCOMPARE(Text(kTargetTip), QString("/d/"));
    ClickOn(FieldWidget(w, kTargetTip));
    PressKey(Qt::Key_PageUp, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(w.Model().SelectedPair(), 0);  // whatever modifiers are held
  }

  void enteringAFieldSelectsItsText_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("text");
    QTest::newRow("source") << kSourceTip << "/a/";
    QTest::newRow("target") << kTargetTip << "/b/";
    QTest::newRow("exclude") << kExcludeTip << "*.tmp";
    QTest::newRow("description") << kDescriptionTip << "Photos";
  }
  void enteringAFieldSelectsItsText() {
    QFETCH(QString, tip);
    QFETCH(QString, text);
    FormSync& w = Open(
        StoreText("Count=1\nSource1=/a/\nTarget1=/b/\nExclude1=*.tmp\nDescription1=Photos\n"));
    w.Model().SelectPair(0);
    const QByteArray tipBytes = tip.toLatin1();
    ClickOn(FieldWidget(w, tipBytes.constData()));
    QTRY_COMPARE(FieldLine(w, tipBytes.constData())->selectedText(), text);
  }

  void anEmptyDescriptionIsFilledWhenItGetsTheFocus() {
    FormSync& w = Open(StoreText("Count=1\nSource1=/home/sam/Documents/\nTarget1=/b/\n"));
    w.Model().SelectPair(0);
    QCOMPARE(Text(kDescriptionTip), QString());
    ClickOn(FieldWidget(w, kDescriptionTip));
    QCOMPARE(Text(kDescriptionTip), QString("Publish Documents"));
  }

  // Home, then two letters, in a stored pair's field: the caret stays where the user put it.
  void editingAStoredPairKeepsTheCaret_data() {
    QTest::addColumn<QString>("tip");
    QTest::newRow("exclude") << kExcludeTip;
    QTest::newRow("description") << kDescriptionTip;
  }
  void editingAStoredPairKeepsTheCaret() {
    QFETCH(QString, tip);
    const QByteArray field = tip.toLatin1();
    FormSync& w = Open(StoreText("Count=2\nSource1=/a/\nTarget1=/b/\nExclude1=Sync big\n"
                                 "Description1=Sync big\nSource2=/c/\nTarget2=/d/\n"));
    w.Model().SelectPair(0);
    ClickOn(FieldWidget(w, field.constData()));
    PressKey(Qt::Key_Home);
    TypeText("XY");
    QCOMPARE(Text(field.constData()), QString("XYSync big"));
    QCOMPARE(FieldLine(w, field.constData())->cursorPosition(), 2);
    PressKey(Qt::Key_End);
    PressKey(Qt::Key_Left, Qt::ShiftModifier);
    PressKey(Qt::Key_Left, Qt::ShiftModifier);
    TypeText("g");
    QCOMPARE(Text(field.constData()), QString("XYSync bg"));
    const int f = field == kExcludeTip ? kExcludeField : kDescriptionField;
    QCOMPARE(Q(w.Model().Pairs()[0].fields[f]), QString("XYSync bg"));  // the pair follows
  }

  void enterRunsThePair() {
    FormSync& w = Open("");
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "f", "x");
    TypeInto(w, kSourceTip, src);
    TypeInto(w, kTargetTip, dst);
    PressKey(Qt::Key_Return);
    QVERIFY(Exists(dst + "f"));
  }

  // Up or Down with Shift, Ctrl or Alt searches the field's list from the top, skipping the
  // pair shown; the next pair in the list is not the matching one.
  void theSearchKeysFindTheMatchingPair_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("found");
    QTest::newRow("description shift+down") << kDescriptionTip << "music" << int(Qt::Key_Down)
                                            << int(Qt::ShiftModifier) << 2;
    QTest::newRow("description ctrl+up") << kDescriptionTip << "MUSIC" << int(Qt::Key_Up)
                                         << int(Qt::ControlModifier) << 2;
    QTest::newRow("source shift+down") << kSourceTip << "mus" << int(Qt::Key_Down)
                                       << int(Qt::ShiftModifier) << 2;
    QTest::newRow("source ctrl+down") << kSourceTip << "mus" << int(Qt::Key_Down)
                                      << int(Qt::ControlModifier) << 2;
    QTest::newRow("source alt+down") << kSourceTip << "mus" << int(Qt::Key_Down)
                                     << int(Qt::AltModifier) << 2;
    QTest::newRow("exclude pattern") << kExcludeTip << "*.mp?" << int(Qt::Key_Down)
                                     << int(Qt::ShiftModifier) << 2;
  }
  void theSearchKeysFindTheMatchingPair() {
    QFETCH(QString, tip);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, found);
    FormSync& w = Open(StoreText(std::string(kThreeDescriptions) + "Exclude3=*.mp3\n"));
    w.Model().SelectPair(0);
    const QByteArray field = tip.toLatin1();
    TypeInto(w, field.constData(), typed.toStdString());
    PressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.Model().SelectedPair(), found);
    QCOMPARE(Text(kSourceTip), QString("/music/"));
    QVERIFY(!QApplication::activePopupWidget());  // no drop-down opened
  }

  void typingAPathCompletesItWithTheRestSelected() {
    FormSync& w = Open("");
    const std::string root = MakeTempFolder("complete");
    MakeFolder(root + "Program Files");
    TypeInto(w, kSourceTip, root + "Pro");
    QCOMPARE(Text(kSourceTip), Q(root + "Program Files/"));
    QCOMPARE(FieldLine(w, kSourceTip)->selectedText(), QString("gram Files/"));
    TypeText("x");  // typing on replaces the completion
    QCOMPARE(Text(kSourceTip), Q(root + "Prox"));
  }

  // F3 and F6 open the folder and file dialogs, in the Source field as in the Target field.
  void theDialogKeysOpenTheirDialogs_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::newRow("F3 in source") << kSourceTip << int(Qt::Key_F3) << "Select the desired folder:";
    QTest::newRow("F6 in source") << kSourceTip << int(Qt::Key_F6) << "Open File";
    QTest::newRow("F3 in target") << kTargetTip << int(Qt::Key_F3) << "Select the desired folder:";
    QTest::newRow("F6 in target") << kTargetTip << int(Qt::Key_F6) << "Open File";
  }
  void theDialogKeysOpenTheirDialogs() {
    QFETCH(QString, tip);
    QFETCH(int, key);
    QFETCH(QString, title);
    FormSync& w = Open(StoreText("Count=1\nSource1=/a/\nTarget1=/b/\n"));
    ClickOn(FieldWidget(w, tip.toLatin1().constData()));
    QString shown;
    OnNextWindow<QFileDialog>([&shown](QFileDialog* dialog) {
      shown = dialog->windowTitle();
      dialog->reject();
    });
    PressKey(Qt::Key(key));
    QCOMPARE(shown, title);
  }

  void ctrlOInTheSourceOpensItsFolderAndF4ShowsTheLog() {
    FormSync& w = Open(StoreText("Count=1\nSource1=/s/a/\nTarget1=/t/\n"));
    w.Model().SelectPair(0);
    ClickOn(FieldWidget(w, kSourceTip));
    PressKey(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile("/s/a/")});
    (void)std::remove(DefaultLogPath().c_str());
    QString said;
    OnNextWindow<QMessageBox>([&said](QMessageBox* box) {
      said = box->text();
      box->accept();
    });
    PressKey(Qt::Key_F4);
    QCOMPARE(said, QString("There is not logged actions."));
    QVERIFY(!QApplication::activePopupWidget());
  }

  void upAndDownInTheTargetDoNothing() {
    FormSync& w = Open(StoreText("Count=2\nSource1=/a/\nTarget1=/b/\nSource2=/c/\nTarget2=/d/\n"));
    w.Model().SelectPair(0);
    ClickOn(FieldWidget(w, kTargetTip));
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(w.Model().SelectedPair(), 0);
    QCOMPARE(Text(kTargetTip), QString("/b/"));
  }

  void tickingCompareDisablesTheDateBoxUntilARunEnablesIt() {
    FormSync& w = Open(StoreText("Count=2\nSource1=/a/\nTarget1=/b/\nSource2=/c/\nTarget2=/d/\n"));
    QCheckBox* date =
        Captioned<QCheckBox>(w, "Do not update if the target file is newer than source file");
    ClickOn(Captioned<QCheckBox>(w, "Do not compare date/time of files"));
    QVERIFY(!date->isEnabled());
    w.EnableControls(false);
    w.EnableControls(true);
    QVERIFY(date->isEnabled());
    w.Model().SelectPair(1);  // loading a pair does not lock it again
    QVERIFY(date->isEnabled());
    ClickOn(Captioned<QCheckBox>(w, "Do not compare date/time of files"));
    QVERIFY(date->isEnabled());
  }

  void choosingDeleteHidesTheDateBox() {
    FormSync& w = Open("");
    QCheckBox* date =
        Captioned<QCheckBox>(w, "Do not update if the target file is newer than source file");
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
    ClickOn(action);  // opens the list; the keys choose in it
    QVERIFY(QApplication::activePopupWidget());
    OnNextWindow<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    QCOMPARE(w.Model().Pairs()[0].action, int(kSync));
    QCOMPARE(w.Model().Action(), int(kCopy));
    OnNextWindow<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    emit action->activated(kMove);
    QCOMPARE(w.Model().Pairs()[0].action, int(kMove));
  }

  void aRunShowsTheCountersAndTheSummaryAndWritesTheLog() {
    FormSync& w = Open("");
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    for (int i = 0; i < 5; ++i) WriteFile(src + "f" + std::to_string(i), std::string(300, 'x'));
    TypeInto(w, kSourceTip, src);
    TypeInto(w, kTargetTip, dst);
    ClickOn(Captioned<QPushButton>(w, "Run >"));
    ProgressPanel& p = w.Progress();
    QCOMPARE(Q(p.CaptionText(Caption::lblCopying)), QString("5 Files Copied"));
    QCOMPARE(Q(p.CaptionText(Caption::lblWrite)), QString("1.5KB  5 Files"));
    QVERIFY(p.CopyingIsLink());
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
    TypeInto(w, kSourceTip, src);
    TypeInto(w, kTargetTip, dst);
    const QString total = QString::fromStdString(FormatSize(12000));
    for (int run = 0; run < 2; ++run) {
      ClickOn(Captioned<QPushButton>(w, "Run >"));
      ProgressPanel& p = w.Progress();
      QCOMPARE(p.BytesBarWidth(), kBarScale);
      QVERIFY2(p.BytesText().startsWith(total + " of " + total + ", "), qPrintable(p.BytesText()));
      QVERIFY(p.BytesText().endsWith(" left"));
    }
  }

  void escapeDuringALongCopyRestoresTheSetAsideTarget() {
    FormSync& w = Open("");
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    const std::string old = LongCopyFixture(w, src, dst);
    QTimer watch;
    WhenUpdating(w, watch, [] { PressKey(Qt::Key_Escape); });
    PressKey(Qt::Key_Return);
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
    // Enter presses Run: a click right after the last test's may be taken for its second half.
    PressKey(Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QVERIFY(ReadFile(dst + "big") == old);
    QVERIFY(ReadFile(w.SyncEngine().log.Path()).find("Done.") != std::string::npos);
    m_fixture->store->Reload();
    QCOMPARE(Q(m_fixture->store->Get("Settings", "Source")), Q(src));
  }
};

DORVALIN_QTEST_MAIN(FormSyncTest)
#include "form_sync_test.moc"
