// The pair list window offscreen: filling it from the store, the entry details, the keys, the
// context menu's Change Action, the run of the ticked pairs, and the write-back on close.

#include <sys/stat.h>

#include <QDesktopServices>
#include <QLabel>
#include <QListView>
#include <QMenu>

#include <QToolTip>

#include "pairwindow/elided_label.h"
#include "pairwindow/wide_row_delegate.h"
#include "support/qt_test_env.h"
#include "support/window_input.h"
#include "pairwindow/preview_fixture.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* kThreePairsWithAGap =
    "[MRU]\nCount=3\n"
    "Source1=/s1/\nTarget1=/t1/\nDescription1=One\nAction1=0\nSelect1=True\n"
    "Target2=/stale/\nDescription2=no source\nUpdateNewer2=0\n"
    "Source3=/s3/\nTarget3=/t3/\nExclude3=*.tmp\nDescription3=Three\nAction3=2\n"
    "UpdateNewer3=0\nReadOnly3=1\nSelect3=False\n"
    "[Settings]\nSource=/s3/\nTarget=/t3/\n";

std::string Stored(PreviewFixture& f, const std::string& key) {
  f.store->Reload();
  return f.store->Get("MRU", key, "<absent>");
}

QString Label(FormPreview& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

// The ticks of the entries as 1 and 0.
QString Ticks(const EntryListModel& e) {
  QString ticks;
  for (int i = 0; i < e.Count(); ++i) ticks += e.Ticked(i) ? '1' : '0';
  return ticks;
}

std::string ListOf(int n) {
  std::string text = "[MRU]\nCount=" + std::to_string(n) + "\n";
  for (int k = 1; k <= n; ++k)
    text += "Source" + std::to_string(k) + "=/p" + std::to_string(k) + "/\nTarget" +
            std::to_string(k) + "=/q" + std::to_string(k) + "/\n";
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

class PairListTest : public QObject {
  Q_OBJECT

  UrlRecorder m_opened;

  std::unique_ptr<PreviewFixture> m_fixture;
  std::unique_ptr<FormPreview> m_window;

  FormPreview& Open(const std::string& settings) {
    m_window.reset();
    m_fixture = std::make_unique<PreviewFixture>(settings);
    m_window = std::make_unique<FormPreview>(nullptr, *m_fixture->model, *m_fixture->engine);
    m_window->FillList();
    [&] { QVERIFY(ShowActive(*m_window)); }();
    return *m_window;
  }
  // Puts the focus into the list as a user does: Tab from wherever it stands.
  void FocusList() {
    for (int i = 0; i < 4 && QApplication::focusWidget() != List(); ++i) PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), List());
  }
  QListView* List() { return m_window->findChild<QListView*>("lstFiles"); }

 private slots:
  void initTestCase() {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // no file manager answers: folders are opened
    QDesktopServices::setUrlHandler("file", &m_opened, "open");
  }
  void init() { m_opened.urls.clear(); }
  void cleanup() {
    m_window.reset();
    m_fixture.reset();
  }

  void fillListListsThePairsWithASourceAndShowsTheEditorsPair() {
    FormPreview& w = Open(kThreePairsWithAGap);
    EntryListModel& e = w.Entries();
    QCOMPARE(e.Count(), 2);
    QCOMPARE(Q(e.Text(0)), QString("/s1/"));
    QCOMPARE(Q(e.Text(1)), QString("/s3/"));
    QCOMPARE(e.At(0).itemData, 1);
    QCOMPARE(e.At(1).itemData, 3);
    QCOMPARE(Ticks(e), QString("10"));
    QVERIFY(!w.PreviewMode());
    QVERIFY(!w.Modified());
    QCOMPARE(w.CurrentEntry(), 1);
    QCOMPARE(Label(w, "lblTitle"), QString("File & Folders Pairs"));
    QCOMPARE(Label(w, "lblAction"), QString("Action: Sync"));
    QCOMPARE(Label(w, "lblDescription"), QString("Three"));
    QCOMPARE(Label(w, "lblTarget"), QString("Target: /t3/"));
    QCOMPARE(List()->toolTip(), QString("1 Actions"));
    w.SetCurrentEntry(0);
    QCOMPARE(Label(w, "lblAction"), QString("Action: Publish"));
    QCOMPARE(Label(w, "lblTarget"), QString("Target: /t1/"));
  }

  // A number outside the ten actions is shown as no action and written back as it was.
  void anUnknownActionIsShownAsNoneAndKept() {
    FormPreview& w = Open("[MRU]\nCount=2\nSource1=/s1/\nTarget1=/t1/\nAction1=12\n"
                          "Source2=/s2/\nTarget2=/t2/\nAction2=1\n");
    w.SetCurrentEntry(0);
    QCOMPARE(Label(w, "lblAction"), QString("Action:"));
    w.SetCurrentEntry(1);
    QCOMPARE(Label(w, "lblAction"), QString("Action: Update"));
    FocusList();
    PressKey(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.Modified());
    w.reject();
    QCOMPARE(Q(Stored(*m_fixture, "Action1")), QString("12"));
    QCOMPARE(Q(Stored(*m_fixture, "Action2")), QString("1"));
  }

  void aTickChangeClosesTheGapOnWriteBack() {
    FormPreview& w = Open(kThreePairsWithAGap);
    FocusList();
    PressKey(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.Modified());
    w.reject();
    PreviewFixture& f = *m_fixture;
    QCOMPARE(Q(Stored(f, "Count")), QString("2"));
    QCOMPARE(Q(Stored(f, "SelCount")), QString("2"));
    QCOMPARE(Q(Stored(f, "Source2")), QString("/s3/"));
    QCOMPARE(Q(Stored(f, "Target2")), QString("/t3/"));
    QCOMPARE(Q(Stored(f, "Exclude2")), QString("*.tmp"));
    QCOMPARE(Q(Stored(f, "Description2")), QString("Three"));
    QCOMPARE(Q(Stored(f, "Action2")), QString("2"));
    QCOMPARE(Q(Stored(f, "UpdateNewer2")), QString("0"));
    QCOMPARE(Q(Stored(f, "ReadOnly2")), QString("1"));
    QCOMPARE(Q(Stored(f, "Select2")), QString("True"));
    for (const char* word : {"Select", "Source", "Target", "Exclude", "Description", "Action",
                             "ReadOnly", "UpdateNewer"})
      QCOMPARE(Q(Stored(f, std::string(word) + "3")), QString("<absent>"));
    // The main window's list was reloaded and shows the pair that was current.
    QCOMPARE(f.model->Pairs().size(), size_t(2));
    QCOMPARE(f.model->SelectedPair(), 1);
  }

  void onlyTicksChangedRewritesEveryPairInOrder() {
    FormPreview& w = Open(ListOf(3));
    w.Entries().SetTicked(1, false);
    w.reject();
    PreviewFixture& f = *m_fixture;
    QCOMPARE(Q(Stored(f, "Count")), QString("3"));
    QCOMPARE(Q(Stored(f, "SelCount")), QString("2"));
    for (int k = 1; k <= 3; ++k) {
      QCOMPARE(Q(Stored(f, "Source" + std::to_string(k))), Q("/p" + std::to_string(k) + "/"));
      QCOMPARE(Q(Stored(f, "Target" + std::to_string(k))), Q("/q" + std::to_string(k) + "/"));
      QCOMPARE(Q(Stored(f, "Select" + std::to_string(k))), QString(k == 2 ? "False" : "True"));
      QCOMPARE(Q(Stored(f, "UpdateNewer" + std::to_string(k))), QString("1"));
    }
  }

  void closingWithoutAChangeWritesNothingButSelectsThePair() {
    FormPreview& w = Open(ListOf(3));
    const std::string path = SettingsStore::DefaultPath();
    struct stat before {};
    QCOMPARE(stat(path.c_str(), &before), 0);
    const std::string text = ReadFile(path);
    QCOMPARE(m_fixture->model->SelectedPair(), -1);
    w.SetCurrentEntry(2);
    w.reject();
    struct stat after {};
    QCOMPARE(stat(path.c_str(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(Q(ReadFile(path)), Q(text));
    QCOMPARE(m_fixture->model->SelectedPair(), 2);
  }

  void ctrlUpAndCtrlDownDoNothingAtTheEndsAndMoveTheTickAlong() {
    FormPreview& w = Open(ListOf(3) + "Select1=False\n");
    EntryListModel& e = w.Entries();
    w.SetCurrentEntry(0);
    FocusList();
    PressKey(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(w.CurrentEntry(), 0);  // swallowed: the list does not move either
    PressKey(Qt::Key_F7, Qt::ControlModifier);
    w.SetCurrentEntry(2);
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    PressKey(Qt::Key_F8, Qt::ControlModifier);
    QCOMPARE(Q(e.Text(0) + e.Text(1) + e.Text(2)), QString("/p1//p2//p3/"));
    QVERIFY(!w.Modified());
    // Any other Ctrl key is swallowed: Ctrl+Home would make the first entry current.
    PressKey(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.CurrentEntry(), 2);
    w.SetCurrentEntry(0);
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(Q(e.Text(0) + e.Text(1) + e.Text(2)), QString("/p2//p1//p3/"));
    QCOMPARE(Ticks(e), QString("101"));
    QCOMPARE(e.At(1).itemData, 1);
    QCOMPARE(w.CurrentEntry(), 1);
    QVERIFY(w.Modified());
    w.reject();
    QCOMPARE(Q(Stored(*m_fixture, "Source2")), QString("/p1/"));
    QCOMPARE(Q(Stored(*m_fixture, "Target2")), QString("/q1/"));
    QCOMPARE(Q(Stored(*m_fixture, "Select2")), QString("False"));
    QCOMPARE(Q(Stored(*m_fixture, "Select1")), QString("True"));
  }

  void ctrlIInvertsEveryTick() {
    FormPreview& w = Open(ListOf(5) + "Select2=False\nSelect4=False\nSelect5=False\n");
    EntryListModel& e = w.Entries();
    QCOMPARE(Ticks(e), QString("10100"));
    FocusList();
    PressKey(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(Ticks(e), QString("01011"));
    QCOMPARE(List()->toolTip(), QString("3 Actions"));
    QVERIFY(w.Modified());
    PressKey(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Ticks(e), QString("00000"));
  }

  void ctrlIOnAnEmptyListStillCountsAsAChange() {
    FormPreview& w = Open("");
    QCOMPARE(w.Entries().Count(), 0);
    QCOMPARE(w.CurrentEntry(), -1);
    QVERIFY(!w.Modified());
    FocusList();
    PressKey(Qt::Key_I, Qt::ControlModifier);
    QVERIFY(w.Modified());
  }

  void deleteAnsweredNoChangesNothing() {
    FormPreview& w = Open(ListOf(2));
    w.SetCurrentEntry(0);
    QString question;
    AnswerNextBox(QMessageBox::No, &question);
    FocusList();
    PressKey(Qt::Key_Delete);
    QCOMPARE(question, QString("Do you want to delete this pair?"));
    QCOMPARE(w.Entries().Count(), 2);
    QVERIFY(!w.Modified());
  }

  void deleteAnsweredYesRemovesTheEntryAndItsStoredPair() {
    FormPreview& w = Open(ListOf(3));
    w.SetCurrentEntry(1);
    AnswerNextBox(QMessageBox::Yes);
    FocusList();
    PressKey(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(w.Entries().Count(), 2);
    QCOMPARE(Q(w.Entries().Text(1)), QString("/p3/"));
    QVERIFY(w.Modified());
    w.reject();
    QCOMPARE(Q(Stored(*m_fixture, "Count")), QString("2"));
    QCOMPARE(Q(Stored(*m_fixture, "Source2")), QString("/p3/"));
    QCOMPARE(Q(Stored(*m_fixture, "Source3")), QString("<absent>"));
  }

  void theActionMenuShowsThePairsMarksAndTogglesUpdateNewer() {
    FormPreview& w = Open(kThreePairsWithAGap);
    QMenu* menu = w.findChild<QMenu*>("mnuAction");
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), 13);
    QCOMPARE(items[9]->text(), QString("Delete"));
    QCOMPARE(items[11]->text(), QString("Update Newer"));
    w.SetCurrentEntry(1);  // Sync, UpdateNewer 0, ReadOnly 1
    w.PopUpMenu(QPoint(10, 10));
    QVERIFY(items[2]->isChecked() && !items[0]->isChecked());
    QVERIFY(!items[11]->isChecked() && items[12]->isChecked());
    w.ActionClicked(11);
    w.findChild<QMenu*>("mnuMain")->hide();
    QVERIFY(w.Modified());
    w.PopUpMenu(QPoint(10, 10));
    QVERIFY(items[11]->isChecked());
    w.ActionClicked(11);
    w.PopUpMenu(QPoint(10, 10));
    QVERIFY(!items[11]->isChecked());
    w.ActionClicked(kCopy);
    w.findChild<QMenu*>("mnuMain")->hide();
    QCOMPARE(Label(w, "lblAction"), QString("Action: Copy"));
    // With no current entry the marks stay those of the last popup.
    w.SetCurrentEntry(-1);
    w.PopUpMenu(QPoint(10, 10));
    QVERIFY(items[2]->isChecked() && !items[11]->isChecked());
    w.findChild<QMenu*>("mnuMain")->hide();
    w.reject();
    QCOMPARE(Q(Stored(*m_fixture, "Action2")), QString("4"));
    QCOMPARE(Q(Stored(*m_fixture, "UpdateNewer2")), QString("0"));
  }

  void doubleClickTable_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened");
    QTest::newRow("target shown in its folder") << int(Qt::NoModifier) << "/t/";
    QTest::newRow("ctrl: source shown") << int(Qt::ControlModifier) << "/s/";
    QTest::newRow("alt: target opened") << int(Qt::AltModifier) << "/t/a.txt";
    QTest::newRow("alt and ctrl: source opened")
        << int(Qt::AltModifier | Qt::ControlModifier) << "/s/";
  }

  void doubleClickTable() {
    QFETCH(int, modifiers);
    QFETCH(QString, opened);
    FormPreview& w = Open("[MRU]\nCount=1\nSource1=/s/\nTarget1=/t/a.txt\n");
    w.SetCurrentEntry(0);
    w.DoubleClicked(Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(opened)});
  }

  void aDoubleClickOnAnEntryShowsItsTarget() {
    FormPreview& w = Open("[MRU]\nCount=2\nSource1=/s/\nTarget1=/t/\nSource2=/s2/\nTarget2=/t2/\n");
    QListView* list = List();
    (void)QTest::qWaitForWindowExposed(&w);
    const QPoint row = list->visualRect(w.Entries().index(1)).center();
    DoubleClickOn(list->viewport(), row);
    QCOMPARE(w.CurrentEntry(), 1);
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile("/t2/")});
    FocusList();
    PressKey(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_opened.urls.last(), QUrl::fromLocalFile("/s2/"));
  }

  void runAllWithNothingTickedIsAnEmptyRun() {
    FormPreview& w = Open(ListOf(2) + "Select1=False\nSelect2=False\n");
    w.RunClicked(Qt::NoModifier);
    QVERIFY(w.isHidden());
    const std::string log = m_fixture->Log();
    QVERIFY(log.rfind("Dorvalin 1.0 - Started at ", 0) == 0);
    QVERIFY(log.find("Done.  0 bytes written in 0 Files") != std::string::npos);
    QVERIFY(log.find("Source: ") == std::string::npos);
  }

  void runAllRunsOnlyTheTickedPairsAndClosesTheList() {
    const std::string s1 = MakeTempFolder("s1"), t1 = MakeTempFolder("t1");
    const std::string s2 = MakeTempFolder("s2"), t2 = MakeTempFolder("t2");
    WriteFile(s1 + "one", "1");
    WriteFile(s2 + "two", "2");
    FormPreview& w = Open("[MRU]\nCount=2\nSource1=" + s1 + "\nTarget1=" + t1 + "\nSource2=" + s2 +
                          "\nTarget2=" + t2 + "\nSelect2=False\n");
    w.RunClicked(Qt::NoModifier);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(Q(ReadFile(t1 + "one")), QString("1"));
    QVERIFY(!Exists(t2 + "two"));
    QCOMPARE(Q(m_fixture->model->PairLabel()), QString("Pair: 1 of 1"));
    QVERIFY(m_fixture->Log().find("Copied: one\n") != std::string::npos);
  }

  // Ctrl on Run previews the ticked pairs; once that preview has closed, the hidden list closes
  // with its write-back.
  void ctrlRunPreviewsTheTickedPairsThenClosesTheListWithItsWriteBack() {
    const std::string s1 = MakeTempFolder("s1"), t1 = MakeTempFolder("t1");
    const std::string s3 = MakeTempFolder("s3"), t3 = MakeTempFolder("t3");
    WriteFile(s1 + "one", "1");
    WriteFile(s3 + "three", "3");
    FormPreview& w = Open("[MRU]\nCount=3\nSource1=" + s1 + "\nTarget1=" + t1 +
                          "\nSource2=/p2/\nTarget2=/q2/\nSource3=" + s3 + "\nTarget3=" + t3 + "\n");
    w.Entries().SetTicked(1, false);
    std::vector<std::string> shown;
    m_fixture->host->onPreview = [&](FormPreview& preview) {
      QCOMPARE(Label(preview, "lblTitle"), QString("Preview Actions"));
      shown = Texts(preview.Entries());
      QVERIFY(m_window->isHidden());
    };
    w.RunClicked(Qt::ControlModifier);
    const auto at = [&](const std::string& text) {
      return std::find(shown.begin(), shown.end(), text) - shown.begin();
    };
    QVERIFY(at("Source: " + s1) < at("Copy: one"));
    QVERIFY(at("Copy: one") < at("Source: " + s3));
    QVERIFY(at("Source: " + s3) < at("Copy: three"));
    QVERIFY(at("Copy: three") < ptrdiff_t(shown.size()));
    QCOMPARE(at("Source: /p2/"), ptrdiff_t(shown.size()));
    QVERIFY(!Exists(t1 + "one") && !Exists(t3 + "three"));
    QVERIFY(!w.isVisible());
    QCOMPARE(Q(Stored(*m_fixture, "Select2")), QString("False"));
  }

  // Two pairs with one source tell apart by the target and action drawn beside the source; the
  // entry stays its source, and typing still finds it by its source.
  void eachPairShowsItsTargetAndActionBesideItsSource() {
    FormPreview& w = Open("[MRU]\nCount=3\nSource1=/home/sam/Photos/\nTarget1=/media/sam/Backup/\n"
                          "Action1=0\nSource2=/home/sam/Photos/\nTarget2=/home/sam/Mirror/\n"
                          "Action2=3\nSource3=/home/sam/Documents/\nTarget3=/t/\nAction3=2\n");
    auto* delegate = qobject_cast<WideRowDelegate*>(List()->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->ColumnsOf(0), QStringList({"/media/sam/Backup/", "Publish"}));
    QCOMPARE(delegate->ColumnsOf(1), QStringList({"/home/sam/Mirror/", "Refresh"}));
    QCOMPARE(Q(w.Entries().Text(1)), QString("/home/sam/Photos/"));
    const QFontMetrics metrics = List()->fontMetrics();
    const int row = List()->visualRect(w.Entries().index(0)).width();
    QVERIFY(row > metrics.horizontalAdvance("/home/sam/Documents/") +
                      metrics.horizontalAdvance("/media/sam/Backup/Publish"));
    w.SetCurrentEntry(1);
    w.ActionClicked(kCopy);
    QCOMPARE(delegate->ColumnsOf(1), QStringList({"/home/sam/Mirror/", "Copy"}));
    FocusList();
    TypeText("/home/sam/d");
    QCOMPARE(w.CurrentEntry(), 2);
    QCOMPARE(Ticks(w.Entries()), QString("111"));
  }

  // A long target gives way in the middle before the buttons lose their room, and its tooltip
  // shows it whole.
  void aLongTargetIsElidedInTheMiddleAndTheButtonsKeepTheirSpacing() {
    const std::string target = "/media/sam/Backup/" + std::string(200, 'x') + "/end/";
    FormPreview& w = Open("[MRU]\nCount=1\nSource1=/s/\nTarget1=" + target + "\n");
    w.SetCurrentEntry(0);
    QCoreApplication::processEvents();
    auto* label = w.findChild<ElidedLabel*>("lblTarget");
    QVERIFY(label);
    QCOMPARE(label->text(), Q("Target: " + target));
    QVERIFY(label->Elided());
    auto* run = w.findChild<QPushButton*>("btnRun");
    auto* close = w.findChild<QPushButton*>("btnClose");
    QVERIFY(label->geometry().right() + 4 < run->geometry().left());
    QVERIFY(run->geometry().right() + 4 < close->geometry().left());
    QVERIFY(run->width() >= run->sizeHint().width());
    const QPoint centre = label->rect().center();
    QHelpEvent help(QEvent::ToolTip, centre, label->mapToGlobal(centre));
    QApplication::sendEvent(label, &help);
    QTRY_COMPARE(QToolTip::text(), Q("Target: " + target));
  }

  void everyCaptionIsReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
  }
  void everyCaptionIsReadable() {
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    if (dark) QApplication::setPalette(DarkPalette());
    FormPreview& w = Open(kThreePairsWithAGap);
    w.SetCurrentEntry(0);
    for (QLabel* label : w.findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      const QColor text = label->palette().color(QPalette::WindowText);
      const double ratio = Contrast(text, BackgroundOf(label));
      QVERIFY2(ratio >= 4.5, qPrintable(QString("%1: %2 is %3:1").arg(label->objectName(),
                                                                      text.name()).arg(ratio)));
    }
    m_window.reset();
    QApplication::setPalette(before);
  }
};

DORVALIN_QTEST_MAIN(PairListTest)
#include "pair_list_test.moc"
