// The preview list and its selective run over real temporary folders, offscreen: what a preview
// lists, and that "&Run All" carries out exactly the ticked operations, with the real verbs.

#include <QLabel>
#include <QScreen>
#include <QPushButton>

#include "core/progress_display.h"
#include <QListView>
#include <QScrollBar>

#include "support/qt_test_env.h"
#include "support/window_input.h"
#include "pairwindow/preview_fixture.h"

using namespace dorvalin;
using namespace dorvalin::testing;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void Untick(EntryListModel& entries, const std::string& text) {
  const int i = Find(entries, text);
  QVERIFY2(i >= 0, text.c_str());
  entries.SetTicked(i, false);
}

}  // namespace

class PreviewRunTest : public QObject {
  Q_OBJECT

 private slots:
  void publishPreviewListsTickedCopyAndUpdateLinesUnderTheHeaderAndRunsTheTickedOnes() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    for (const char* name : {"a.txt", "c.txt", "d.txt", "sub/e.txt"})
      WriteFile(src + name, std::string("new ") + name);
    WriteFile(src + "b.txt", "b, changed");
    WriteFile(src + "g.txt", "g, changed");
    WriteFile(dst + "b.txt", "b");
    WriteFile(dst + "g.txt", "g");
    SetMtime(dst + "b.txt", 1000000000);
    SetMtime(dst + "g.txt", 1000000000);
    f.Type(src, dst, kPublish);
    bool shown = false;
    f.host->onPreview = [&](FormPreview& w) {
      shown = true;
      EntryListModel& e = w.Entries();
      QCOMPARE(w.findChild<QLabel*>("lblTitle")->text(), QString("Preview Actions"));
      const int header = Find(e, "Source: " + src);
      QVERIFY(header >= 0);
      QVERIFY(!e.Ticked(header));
      QVERIFY(!e.Ticked(Find(e, "Target: " + dst)));
      for (const char* line : {"Copy: a.txt", "Copy: c.txt", "Copy: d.txt", "Copy: sub/e.txt",
                               "Update: b.txt", "Update: g.txt"}) {
        const int i = Find(e, line);
        QVERIFY2(i > header, line);
        QVERIFY2(e.Ticked(i), line);
      }
      QCOMPARE(e.TickCount(), 6);
      Untick(e, "Copy: c.txt");
      Untick(e, "Update: b.txt");
      w.RunClicked(Qt::NoModifier);
      QVERIFY(!w.isVisible());
    };
    f.Preview();
    QVERIFY(shown);
    QCOMPARE(Q(ReadFile(dst + "a.txt")), QString("new a.txt"));
    QCOMPARE(Q(ReadFile(dst + "d.txt")), QString("new d.txt"));
    QCOMPARE(Q(ReadFile(dst + "sub/e.txt")), QString("new sub/e.txt"));
    QCOMPARE(Q(ReadFile(dst + "g.txt")), QString("g, changed"));
    QVERIFY(!Exists(dst + "c.txt"));
    QCOMPARE(Q(ReadFile(dst + "b.txt")), QString("b"));
    const std::string log = f.Log();
    for (const char* line :
         {"Copied: a.txt\n", "Copied: d.txt\n", "Copied: sub/e.txt\n", "Updated: g.txt\n"})
      QVERIFY2(Contains(log, line), line);
    QVERIFY(!Contains(log, "c.txt"));
    QVERIFY(!Contains(log, "b.txt"));
    QVERIFY(!Contains(log, "Copy: "));
    QCOMPARE(Q(f.display.CaptionText(Caption::lblTotalFiles)), QString("4 of 4 Actions"));
    QCOMPARE(f.display.BarWidth(Bar::shpTotal), kBarScale);
  }

  void copyPreviewCopiesExactlyTheTickedFiles() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    for (const char* name : {"x1", "x2", "x3"}) WriteFile(src + name, name);
    f.Type(src, dst, kCopy);
    f.host->onPreview = [&](FormPreview& w) {
      EntryListModel& e = w.Entries();
      const int i = Find(e, "Copy: " + dst + "x2");
      QVERIFY(i >= 0);
      QCOMPARE(Q(e.Text(i + 1)), Q("From: " + src + "x2"));
      QVERIFY(!e.Ticked(i + 1));
      e.SetTicked(i, false);
      w.RunClicked(Qt::NoModifier);
    };
    f.Preview();
    QCOMPARE(Q(ReadFile(dst + "x1")), QString("x1"));
    QCOMPARE(Q(ReadFile(dst + "x3")), QString("x3"));
    QVERIFY(!Exists(dst + "x2"));
    QVERIFY(Contains(f.Log(), "Copied: " + dst + "x1\nFrom: " + src + "x1\n"));
    // Not the bare name: the folders' random names may hold "x2".
    QVERIFY(!Contains(f.Log(), dst + "x2") && !Contains(f.Log(), src + "x2"));
  }

  void movePreviewMovesExactlyTheTickedFiles() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    for (const char* name : {"m1", "m2", "m3"}) WriteFile(src + name, name);
    f.Type(src, dst, kMove);
    f.host->onPreview = [&](FormPreview& w) {
      EntryListModel& e = w.Entries();
      const int i = Find(e, "Move: " + src + "m2");
      QVERIFY(i >= 0);
      QCOMPARE(Q(e.Text(i + 1)), Q("To: " + dst + "m2"));
      e.SetTicked(i, false);
      w.RunClicked(Qt::NoModifier);
    };
    f.Preview();
    QVERIFY(!Exists(src + "m1") && !Exists(src + "m3"));
    QCOMPARE(Q(ReadFile(dst + "m1")), QString("m1"));
    QCOMPARE(Q(ReadFile(dst + "m3")), QString("m3"));
    QVERIFY(Exists(src + "m2") && !Exists(dst + "m2"));
    QVERIFY(Contains(f.Log(), "Moved: " + src + "m1\nTo: " + dst + "m1\n"));
  }

  void deletePreviewDeletesExactlyTheTickedEntries() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src");
    for (const char* name : {"d1", "d2", "d3", "keep/k"}) WriteFile(src + name, name);
    f.Type(src, "", kDelete);
    f.host->onPreview = [&](FormPreview& w) {
      EntryListModel& e = w.Entries();
      QVERIFY(Find(e, "Delete: " + src + "d1") >= 0);
      Untick(e, "Delete: " + src + "d2");
      Untick(e, "Delete: " + src + "keep");
      Untick(e, "Delete: " + src + "keep/k");
      w.RunClicked(Qt::NoModifier);
    };
    f.Preview();
    QVERIFY(!Exists(src + "d1") && !Exists(src + "d3"));
    QVERIFY(Exists(src + "d2") && Exists(src + "keep/k"));
    QVERIFY(Contains(f.Log(), "Deleted: " + src + "d1\n"));
    QVERIFY(!Contains(f.Log(), src + "d2"));  // not the bare name: the folder's may hold it
  }

  // A name holding a line feed and a "Target: " of its own is one entry, shown escaped, and is
  // copied to where the preview said: it cannot move the run's target root.
  void aNameWithALineFeedIsCarriedOutExactlyAndCannotSteerTheRun() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    const std::string decoy = MakeTempFolder("decoy");
    const std::string evil = "x\nTarget: " + decoy + "f.txt";
    WriteFile(src + evil, "evil");
    WriteFile(src + "plain.txt", "plain");
    f.Type(src, dst, kPublish);
    f.host->onPreview = [&](FormPreview& w) {
      EntryListModel& e = w.Entries();
      const int i = Find(e, "Copy: x\\nTarget: " + decoy + "f.txt");
      QVERIFY(i >= 0);
      QCOMPARE(Q(e.At(i).piece.path), Q(evil));
      QCOMPARE(Find(e, "Target: " + decoy + "f.txt"), -1);
      QCOMPARE(e.TickCount(), 2);
      w.RunClicked(Qt::NoModifier);
    };
    f.Preview();
    QCOMPARE(Q(ReadFile(dst + evil)), QString("evil"));
    QCOMPARE(Q(ReadFile(dst + "plain.txt")), QString("plain"));
    QVERIFY(RelativeEntries(decoy).empty());
    QVERIFY(Contains(f.Log(), "Copied: x\\nTarget: " + decoy + "f.txt\n"));
  }

  // The driver puts a folder typed without its separator into a folder of its name in the
  // target; the run replays into the same place.
  void aFolderTypedWithoutItsSeparatorReplaysIntoItsFolderInTheTarget() {
    PreviewFixture f;
    const std::string root = MakeTempFolder("home");
    const std::string backup = MakeTempFolder("backup");
    WriteFile(root + "Photos/a.jpg", "a");
    WriteFile(root + "Photos/2024/b.jpg", "b");
    f.Type(root + "Photos", backup, kPublish);
    f.host->onPreview = [&](FormPreview& w) {
      QVERIFY(Find(w.Entries(), "Copy: a.jpg") >= 0);
      w.RunClicked(Qt::NoModifier);
    };
    f.Preview();
    QCOMPARE(Q(ReadFile(backup + "Photos/a.jpg")), QString("a"));
    QCOMPARE(Q(ReadFile(backup + "Photos/2024/b.jpg")), QString("b"));
    QVERIFY(!Exists(backup + "a.jpg"));
    QVERIFY(!Exists(root + "a.jpg"));
  }

  // A preview made with another action than the stored pair's: the header's action applies.
  void theHeadersActionAppliesWhateverThePairStores() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "n.txt", "n");
    f.Type(src, dst, kPublish);
    f.host->onPreview = [&](FormPreview& w) {
      QCOMPARE(f.model->Pairs().size(), size_t(1));  // the preview stored its pair
      f.model->MutablePairs()[0].action = kUpdate;   // Update would copy no new file
      w.RunClicked(Qt::NoModifier);
    };
    f.Preview();
    QCOMPARE(Q(ReadFile(dst + "n.txt")), QString("n"));
    QCOMPARE(f.model->Action(), int(kPublish));
  }

  void nothingTickedGivesAnEmptyRunAndClosesTheWindow() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "a", "a");
    f.Type(src, dst, kPublish);
    int result = -1;
    f.host->onPreview = [&](FormPreview& w) {
      w.Entries().SetAllTicks(false);
      w.RunClicked(Qt::NoModifier);
      result = w.result();
    };
    f.Preview();
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!Exists(dst + "a"));
    const std::string log = f.Log();
    QVERIFY(log.rfind("Dorvalin 1.0 - Started at ", 0) == 0);
    QVERIFY(Contains(log, "Done.  0 bytes written in 0 Files, 0 Files deleted."));
    QVERIFY(!Contains(log, "Source: "));
  }

  void closingThePreviewChangesNothing() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "a", "a");
    f.Type(src, dst, kSync);
    const std::string before = ListTree(dst) + ListTree(src);
    f.host->onPreview = [&](FormPreview& w) { w.reject(); };
    f.Preview();
    QCOMPARE(f.host->previewsShown, 1);
    QCOMPARE(Q(ListTree(dst) + ListTree(src)), Q(before));
  }

  // Only the operations have check boxes: the header, blank lines and "From: " lines are plain
  // lines, which Select All, Invert and the count leave alone.
  void onlyTheOperationsHaveCheckBoxes() {
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "a.txt", "a");
    WriteFile(src + "b.txt", "b");
    f.Type(src, dst, kCopy);
    bool shown = false;
    f.host->onPreview = [&](FormPreview& w) {
      shown = true;
      EntryListModel& e = w.Entries();
      int operations = 0;
      for (int i = 0; i < e.Count(); ++i) {
        const std::string text = e.Text(i);
        const bool operation = text.rfind("Copy: ", 0) == 0;
        operations += operation ? 1 : 0;
        const QModelIndex at = e.index(i);
        QCOMPARE(bool(e.flags(at) & Qt::ItemIsUserCheckable), operation);
        QCOMPARE(e.data(at, Qt::CheckStateRole).isValid(), operation);
      }
      QCOMPARE(operations, 2);
      QVERIFY(e.Count() > operations);
      QVERIFY(ShowActive(w));
      PressKey(Qt::Key_I, Qt::ControlModifier);
      QCOMPARE(e.TickCount(), 0);
      PressKey(Qt::Key_I, Qt::ControlModifier);
      QCOMPARE(e.TickCount(), operations);
      PressKey(Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(e.TickCount(), operations);
      QCOMPARE(w.findChild<QListView*>("lstFiles")->toolTip(), QString("2 Actions"));
      const int header = Find(e, "Source: " + src);
      e.SetTicked(header, true);
      QVERIFY(!e.Ticked(header));
    };
    f.Preview();
    QVERIFY(shown);
  }

  // A preview opens wide enough for its longest path, up to the screen's width; beyond it the
  // list scrolls sideways to the end of every line.
  void longPathsAreSeenWhole_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("a typical path") << 4;
    QTest::newRow("a path wider than the screen") << 30;
  }
  void longPathsAreSeenWhole() {
    QFETCH(int, depth);
    PreviewFixture f;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    std::string deep;
    for (int i = 0; i < depth; ++i) deep += "folder-" + std::to_string(i) + "/";
    WriteFile(src + deep + "holiday-photo.jpg", "p");
    f.Type(src, dst, kCopy);
    bool shown = false;
    f.host->onPreview = [&](FormPreview& w) {
      shown = true;
      QCoreApplication::processEvents();
      auto* list = w.findChild<QListView*>("lstFiles");
      int text = 0;  // the longest line's width
      for (const std::string& line : Texts(w.Entries()))
        text = std::max(text, list->fontMetrics().horizontalAdvance(Q(line)));
      QVERIFY(text > list->fontMetrics().horizontalAdvance(Q(deep)));
      const int screen = w.screen()->availableGeometry().width();
      QVERIFY(w.width() <= screen);
      const int room = list->viewport()->width() + list->horizontalScrollBar()->maximum();
      QVERIFY2(room >= text, qPrintable(QString("%1 < %2").arg(room).arg(text)));
      if (text + 60 < screen) {
        QVERIFY2(list->viewport()->width() >= text,
                 qPrintable(QString("%1 < %2").arg(list->viewport()->width()).arg(text)));
      } else {
        QCOMPARE(w.width(), screen);
      }
    };
    f.Preview();
    QVERIFY(shown);
  }
};

DORVALIN_QTEST_MAIN(PreviewRunTest)
#include "preview_run_test.moc"
