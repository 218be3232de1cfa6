// The selective run follows the copier's rules for a target with other names (hard links): the
// ticked "Update: " line of such a target replaces it, and its other name, outside the tree,
// keeps the old content.

#include <sys/stat.h>
#include <unistd.h>

#include "pairwindow/preview_fixture.h"
#include "support/qt_test_env.h"

using namespace dorvalin;
using namespace dorvalin::testing;

class LinkedTargetRunTest : public QObject {
  Q_OBJECT

 private slots:
  void theTickedUpdateOfALinkedTargetWritesThroughNoOtherName() {
    PreviewFixture f;
    const std::string base = MakeTempFolder("linked");
    const std::string src = base + "s/", dst = base + "t/", outside = base + "outside/";
    WriteFile(src + "f.txt", "the new content");
    WriteFile(src + "g.txt", "g, new");
    WriteFile(outside + "f.txt", "the old content");
    WriteFile(outside + "g.txt", "g, old");
    MakeFolder(dst);
    for (const char* name : {"f.txt", "g.txt"}) {
      QCOMPARE(link((outside + name).c_str(), (dst + name).c_str()), 0);
      SetMtime(outside + name, 1000000000);
    }
    f.Type(src, dst, kPublish);
    bool shown = false;
    f.host->onPreview = [&](FormPreview& w) {
      shown = true;
      EntryListModel& e = w.Entries();
      QVERIFY(Find(e, "Update: f.txt") >= 0);
      const int g = Find(e, "Update: g.txt");
      QVERIFY(g >= 0);
      e.SetTicked(g, false);
      w.RunClicked(Qt::NoModifier);
    };
    f.Preview();
    QVERIFY(shown);
    QCOMPARE(QString::fromStdString(ReadFile(dst + "f.txt")), QString("the new content"));
    QCOMPARE(QString::fromStdString(ReadFile(outside + "f.txt")), QString("the old content"));
    QCOMPARE(GetMtime(outside + "f.txt"), int64_t(1000000000));
    struct stat st;
    QCOMPARE(lstat((outside + "f.txt").c_str(), &st), 0);
    QCOMPARE(st.st_nlink, nlink_t(1));
    // The unticked one is left as it was, with its link.
    QCOMPARE(QString::fromStdString(ReadFile(dst + "g.txt")), QString("g, old"));
    QCOMPARE(lstat((outside + "g.txt").c_str(), &st), 0);
    QCOMPARE(st.st_nlink, nlink_t(2));
    QVERIFY(f.Log().find("Updated: f.txt\n") != std::string::npos);
  }
};

DORVALIN_QTEST_MAIN(LinkedTargetRunTest)
#include "linked_target_run_test.moc"
