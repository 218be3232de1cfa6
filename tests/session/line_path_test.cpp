// GetLinePath over its prefix table, and the exact paths of preview entries. No window needed.

#include "session/line_path.h"

#include "support/qt_test_env.h"

using namespace dorvalin;

class LinePathTest : public QObject {
  Q_OBJECT

 private slots:
  void prefixTable_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("sourcePathSet");
    QTest::addColumn<bool>("targetPathSet");
    QTest::addColumn<QString>("path");
    const auto row = [](const char* name, const char* line, const char* base, bool s, bool t,
                        const char* path) {
      QTest::newRow(name) << QString(line) << QString(base) << s << t << QString(path);
    };
    row("copied relative", "Copied: a.txt", "/s/", false, false, "/s/a.txt");
    row("copied full", "Copied: /t/a.txt", "/s/", false, false, "/t/a.txt");
    row("updated", "Updated: sub/b.txt", "/s/", false, false, "/s/sub/b.txt");
    row("moved", "Moved: m", "/s/", false, false, "/s/m");
    row("deleted ignores base", "Deleted: d", "/s/", false, false, "d");
    row("target, no TargetPath", "Target: t/", "/b/", false, false, "/b/t/");
    row("target, TargetPath set", "Target: t/", "/b/", false, true, "t/");
    row("source, no SourcePath", "Source: s/", "/b/", false, false, "/b/s/");
    row("source, SourcePath set", "Source: s/", "/b/", true, false, "s/");
    row("read-only copy before copy failed", "Copy Failed: File is Read-Only: r", "/b/", false,
        false, "r");
    row("read-only move", "Move Failed: File is Read-Only: r", "/b/", false, false, "r");
    row("read-only delete", "NOT Deleted: File is Read-Only: r", "/b/", false, false, "r");
    row("copy failed", "Copy Failed: x", "/b/", false, false, "x");
    row("move failed", "Move Failed: x", "/b/", false, false, "x");
    row("not deleted", "NOT Deleted: x", "/b/", false, false, "x");
    row("copy ignores base", "Copy: x", "/b/", false, false, "x");
    row("update", "Update: x", "/b/", false, false, "/b/x");
    row("move", "Move: x", "/b/", false, false, "/b/x");
    row("delete", "Delete: x", "/b/", false, false, "x");
    row("from", "From: x", "/b/", false, false, "/b/x");
    row("done is the base", "Done.  1.5MB written in 5 Files", "/b/", false, false, "/b/");
    row("start line is the base", "Dorvalin 1.0 - Started at today", "/b/", false, false, "/b/");
    row("action header is the base", "Action: Publish Photos", "/b/", false, false, "/b/");
    row("anything else is a path", "loose/name", "/b/", false, false, "/b/loose/name");
    row("trimmed", "Copied:   a b.txt  ", "/s/", false, false, "/s/a b.txt");
    row("empty base passes the path", "Copied: a.txt", "", false, false, "a.txt");
    row("cut at a line break", "Copied: a.txt\nFrom: b.txt", "/s/", false, false, "/s/a.txt");
    row("prefixes are exact", "copied: a.txt", "/s/", false, false, "/s/copied: a.txt");
  }

  void prefixTable() {
    QFETCH(QString, line);
    QFETCH(QString, base);
    QFETCH(bool, sourcePathSet);
    QFETCH(bool, targetPathSet);
    QFETCH(QString, path);
    const LinePathContext context{sourcePathSet, targetPathSet, false};
    QCOMPARE(QString::fromStdString(GetLinePath(line.toStdString(), base.toStdString(), context)),
             path);
  }

  void aLogLineHasItsPathUnescaped() {
    const LinePathContext log{false, false, true};
    QCOMPARE(QString::fromStdString(GetLinePath("Copied: x\\nTarget: y\\\\z\\xFF", "/s/", log)),
             QString::fromStdString("/s/x\nTarget: y\\z\xFF"));
    // The same text taken as it stands keeps its backslashes (a pair's source).
    QCOMPARE(QString::fromStdString(GetLinePath("a\\nb", "", {})), QString("a\\nb"));
  }

  void aPreviewEntryGivesItsExactPath() {
    const ReportPiece copied{"Copied: ", " lead\nTarget: /x/ ", true};
    QCOMPARE(QString::fromStdString(GetPiecePath(copied, "/s/")),
             QString::fromStdString("/s/ lead\nTarget: /x/ "));
    const ReportPiece full{"Copy: ", "/t/a.txt", true};
    QCOMPARE(QString::fromStdString(GetPiecePath(full, "/s/")), QString("/t/a.txt"));
    const ReportPiece readOnly{"Copy Failed: File is Read-Only: ", "/t/r", true};
    QCOMPARE(QString::fromStdString(GetPiecePath(readOnly, "/s/")), QString("/t/r"));
    const ReportPiece header{"Action: Publish Photos", "", false};
    QCOMPARE(QString::fromStdString(GetPiecePath(header, "/s/")), QString("/s/"));
  }
};

DORVALIN_QTEST_MAIN(LinePathTest)
#include "line_path_test.moc"
