// The ten actions over one real pair of trees, as a run and as a preview: what each reports,
// what it leaves on disk, and that a preview changes not one byte, time stamp or permission.
// Then the read-only and date rules of the actions, unique names and deletions that fail.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/job_model.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

using Lines = std::vector<std::string>;

// The pair every case starts from: a new file, an identical one, a changed one (older in the
// target), a file in a subfolder, and a file and a folder only the target has.
void MakePair(const std::string& src, const std::string& dst) {
  WriteFile(src + "new.txt", "new");
  WriteFile(src + "same.txt", "same");
  WriteFile(src + "changed.txt", "changed in the source");
  WriteFile(src + "sub/deep.txt", "deep");
  WriteFile(dst + "same.txt", "same");
  WriteFile(dst + "changed.txt", "old");
  WriteFile(dst + "extra.txt", "extra");
  WriteFile(dst + "extrasub/x.txt", "x");
  for (const char* name : {"new.txt", "changed.txt", "sub/deep.txt"})
    SetMtime(src + name, 1600000000);
  for (const char* name : {"changed.txt", "extra.txt", "extrasub/x.txt"})
    SetMtime(dst + name, 1500000000);
  SetMtime(src + "same.txt", 1000000000);
  SetMtime(dst + "same.txt", 1000000000);
}

struct ActionCase {
  int action;
  Lines preview;     // the planned lines, in any order
  Lines run;         // the lines of the run, in any order
  Lines sourceAfter;
  Lines targetAfter;
  int copied, deleted, trashed;
};

void PrintTo(const ActionCase& c, std::ostream* os) { *os << ActionName(c.action); }

Lines Expanded(const Lines& lines, const std::string& s, const std::string& d) {
  Lines out;
  for (const std::string& line : lines) out.push_back(Expand(line, s, d));
  return Sorted(out);
}

class EveryAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(EveryAction, PreviewPlansWithoutTouchingTheDisk) {
  const ActionCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  MakePair(src, dst);
  const std::string before = ListTree(src) + "--\n" + ListTree(dst);
  t.job.source = src;
  t.job.target = dst;
  t.job.action = c.action;
  t.Run(/*preview=*/true);
  EXPECT_EQ(ListTree(src) + "--\n" + ListTree(dst), before);
  EXPECT_TRUE(TrashedNames().empty());
  EXPECT_EQ(Sorted(ActionLines(t)), Expanded(c.preview, src, dst));
  for (const ReportLine& line : ActionReports(t)) EXPECT_TRUE(line.checked) << line.Text();
  EXPECT_EQ(t.host.previewShown, 1);
}

TEST_P(EveryAction, RunDoesWhatThePreviewPlanned) {
  const ActionCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  MakePair(src, dst);
  t.job.source = src;
  t.job.target = dst;
  t.job.action = c.action;
  t.Run();
  EXPECT_EQ(Sorted(ActionLines(t)), Expanded(c.run, src, dst));
  EXPECT_EQ(RelativeEntries(src), c.sourceAfter);
  EXPECT_EQ(RelativeEntries(dst), c.targetAfter);
  EXPECT_EQ(t.engine.state.CopiedCount, c.copied);
  EXPECT_EQ(t.engine.state.DeletedCount, c.deleted);
  EXPECT_EQ(TrashedNames().size(), size_t(c.trashed));
  EXPECT_EQ(t.engine.state.FailureCount, 0);
}

const Lines kSource = {"changed.txt", "new.txt", "same.txt", "sub/", "sub/deep.txt"};
const Lines kTarget = {"changed.txt", "extra.txt", "extrasub/", "extrasub/x.txt", "same.txt"};
const Lines kPublished = {"changed.txt", "extra.txt", "extrasub/", "extrasub/x.txt",
                          "new.txt",     "same.txt",  "sub/",      "sub/deep.txt"};
const Lines kCopiedBeside = {"changed(1).txt", "changed.txt", "extra.txt", "extrasub/",
                             "extrasub/x.txt", "new.txt",     "same.txt",  "sub/",
                             "sub/deep.txt"};
const Lines kCopies = {"Copied: new.txt", "Copied: sub/deep.txt", "Updated: changed.txt"};
const Lines kPlans = {"Copy: new.txt", "Copy: sub/deep.txt", "Update: changed.txt"};

Lines Plus(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Actions, EveryAction,
    ::testing::Values(
        ActionCase{kPublish, kPlans, kCopies, kSource, kPublished, 3, 0, 0},
        ActionCase{kUpdate, {"Update: changed.txt"}, {"Updated: changed.txt"}, kSource,
                   kTarget, 1, 0, 0},
        ActionCase{kSync,
                   Plus(kPlans, {"Copy: {S}extra.txt\nFrom: {D}extra.txt",
                                 "Copy: {S}extrasub/x.txt\nFrom: {D}extrasub/x.txt"}),
                   Plus(kCopies, {"Copied: {S}extra.txt\nFrom: {D}extra.txt",
                                  "Copied: {S}extrasub/x.txt\nFrom: {D}extrasub/x.txt"}),
                   kPublished, kPublished, 5, 0, 0},
        ActionCase{kRefresh,
                   Plus(kPlans, {"Delete: {D}extra.txt", "Delete: {D}extrasub",
                                 "Delete: {D}extrasub/x.txt"}),
                   Plus(kCopies, {"Deleted: {D}extra.txt", "Deleted: {D}extrasub"}), kSource,
                   kSource, 3, 3, 2},
        ActionCase{kCopy,
                   {"Copy: {D}new.txt\nFrom: {S}new.txt",
                    "Copy: {D}changed(1).txt\nFrom: {S}changed.txt",
                    "Copy: {D}sub/deep.txt\nFrom: {S}sub/deep.txt"},
                   {"Copied: {D}new.txt\nFrom: {S}new.txt",
                    "Copied: {D}changed(1).txt\nFrom: {S}changed.txt",
                    "Copied: {D}sub/deep.txt\nFrom: {S}sub/deep.txt"},
                   kSource, kCopiedBeside, 3, 0, 0},
        ActionCase{kCopyReplace,
                   {"Delete: {D}changed.txt", "Copy: {D}changed.txt\nFrom: {S}changed.txt",
                    "Copy: {D}new.txt\nFrom: {S}new.txt",
                    "Copy: {D}sub/deep.txt\nFrom: {S}sub/deep.txt"},
                   {"Deleted: {D}changed.txt", "Copied: {D}changed.txt\nFrom: {S}changed.txt",
                    "Copied: {D}new.txt\nFrom: {S}new.txt",
                    "Copied: {D}sub/deep.txt\nFrom: {S}sub/deep.txt"},
                   kSource, kPublished, 3, 1, 1},
        ActionCase{kMove,
                   {"Move: {S}new.txt\nTo: {D}new.txt",
                    "Move: {S}changed.txt\nTo: {D}changed(1).txt",
                    "Move: {S}same.txt\nTo: {D}same(1).txt",
                    "Move: {S}sub/deep.txt\nTo: {D}sub/deep.txt"},
                   {"Moved: {S}new.txt\nTo: {D}new.txt",
                    "Moved: {S}changed.txt\nTo: {D}changed(1).txt", "Deleted: {S}same.txt",
                    "Moved: {S}sub/deep.txt\nTo: {D}sub/deep.txt"},
                   {"sub/"}, kCopiedBeside, 3, 1, 1},
        ActionCase{kMoveReplace,
                   {"Delete: {D}changed.txt", "Move: {S}changed.txt\nTo: {D}changed.txt",
                    "Delete: {D}same.txt", "Move: {S}same.txt\nTo: {D}same.txt",
                    "Move: {S}new.txt\nTo: {D}new.txt",
                    "Move: {S}sub/deep.txt\nTo: {D}sub/deep.txt"},
                   {"Deleted: {D}changed.txt", "Moved: {S}changed.txt\nTo: {D}changed.txt",
                    "Deleted: {S}same.txt", "Moved: {S}new.txt\nTo: {D}new.txt",
                    "Moved: {S}sub/deep.txt\nTo: {D}sub/deep.txt"},
                   {"sub/"}, kPublished, 3, 2, 2},
        ActionCase{kRename,
                   {"Rename: {S}new.txt\nTo: {D}new.txt",
                    "Rename: {S}changed.txt\nTo: {D}changed(1).txt",
                    "Rename: {S}same.txt\nTo: {D}same(1).txt",
                    "Rename: {S}sub/deep.txt\nTo: {D}sub/deep.txt"},
                   {"Renamed: {S}new.txt\nTo: {D}new.txt",
                    "Renamed: {S}changed.txt\nTo: {D}changed(1).txt",
                    "Renamed: {S}same.txt\nTo: {D}same(1).txt",
                    "Renamed: {S}sub/deep.txt\nTo: {D}sub/deep.txt"},
                   {"sub/"},
                   Sorted(Plus(kCopiedBeside, {"same(1).txt"})), 0, 0, 0},
        ActionCase{kDelete,
                   {"Delete: {S}sub", "Delete: {S}sub/deep.txt", "Delete: {S}new.txt",
                    "Delete: {S}same.txt", "Delete: {S}changed.txt", "Delete: {D}extrasub",
                    "Delete: {D}extrasub/x.txt", "Delete: {D}same.txt",
                    "Delete: {D}changed.txt", "Delete: {D}extra.txt"},
                   // A folder goes whole; the entries under it then only count.
                   {"Deleted: {S}sub", "Deleted: {S}sub/deep.txt", "Deleted: {S}new.txt",
                    "Deleted: {S}same.txt", "Deleted: {S}changed.txt", "Deleted: {D}extrasub",
                    "Deleted: {D}extrasub/x.txt", "Deleted: {D}same.txt",
                    "Deleted: {D}changed.txt", "Deleted: {D}extra.txt"},
                   {}, {}, 0, 10, 8}),
    [](const ::testing::TestParamInfo<ActionCase>& info) {
      std::string name = ActionName(info.param.action);
      for (char& ch : name) if (ch == '-') ch = '_';
      return name;
    });

// Every folder's modification time: a folder made and removed again, or an entry renamed in it
// and back, leaves its trace here.
std::string FolderTimes(const std::string& root) {
  std::string times;
  for (const std::string& rel : RelativeEntries(root)) {
    if (rel.back() != '/') continue;
    const struct stat st = StatOf(root + rel);
    times += rel + " " + std::to_string(st.st_mtim.tv_sec) + "." +
             std::to_string(st.st_mtim.tv_nsec) + "\n";
  }
  const struct stat st = StatOf(root);
  return times + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// Each action as a preview over the pair and every kind of target the run would treat apart: a
// longer one (set aside by a run), one of the same length with other bytes (updated in place),
// an empty one, read-only ones (made writable by a run with the option), a read-only source,
// links on both sides and a folder still to be made. Not a byte, time stamp or mode changes.
TEST(FileActions, PreviewOfEachActionOverEveryKindOfTargetTouchesNothing) {
  for (int action = kPublish; action <= kDelete; ++action) {
    for (const bool readOnlyOption : {false, true}) {
      SCOPED_TRACE(std::string(ActionName(action)) + (readOnlyOption ? " with read-only files" : ""));
      TestEngine t;
      const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
      MakePair(src, dst);
      WriteFile(src + "longer.txt", "short");
      WriteFile(dst + "longer.txt", "a much longer old content");
      WriteFile(src + "inplace.bin", SeededBytes(kBlock + 10, 1));
      WriteFile(dst + "inplace.bin", SeededBytes(kBlock + 10, 2));
      WriteFile(src + "empty.txt", "no longer empty");
      WriteFile(dst + "empty.txt", "");
      WriteFile(src + "locked.txt", "new locked");
      WriteFile(dst + "locked.txt", "old locked");
      WriteFile(src + "fixed.txt", "read-only source");
      WriteFile(src + "new/folder/file.txt", "in a folder the target lacks");
      ASSERT_EQ(symlink("new.txt", (src + "link").c_str()), 0);
      ASSERT_EQ(symlink("elsewhere", (dst + "link").c_str()), 0);
      ASSERT_EQ(symlink("nowhere", (dst + "dangling").c_str()), 0);
      for (const char* name : {"longer.txt", "inplace.bin", "empty.txt", "locked.txt"}) {
        SetMtime(src + name, 1600000000);
        SetMtime(dst + name, 1500000000);
      }
      ASSERT_EQ(chmod((dst + "locked.txt").c_str(), 0444), 0);
      ASSERT_EQ(chmod((src + "fixed.txt").c_str(), 0444), 0);
      const std::string before =
          ListTree(src) + FolderTimes(src) + "--\n" + ListTree(dst) + FolderTimes(dst);
      t.job.source = src;
      t.job.target = dst;
      t.job.action = action;
      t.job.readOnly = readOnlyOption;
      t.Run(/*preview=*/true);
      EXPECT_EQ(ListTree(src) + FolderTimes(src) + "--\n" + ListTree(dst) + FolderTimes(dst),
                before);
      EXPECT_TRUE(TrashedNames().empty());
      EXPECT_FALSE(ActionLines(t).empty());
      EXPECT_EQ(t.engine.state.WrittenBytes, 0u);
    }
  }
}

struct RuleCase {
  const char* what;
  int action;
  unsigned sourceMode;
  unsigned targetMode;     // 0: no target file
  int64_t targetTime;      // the source's is 1600000000
  bool readOnlyOption;
  bool noDateCompare;
  Lines lines;
  bool sourceRemains;
  const char* targetContent;  // "" for none
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class ActionRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ActionRules, DecideFromOptionsAndPermissions) {
  const RuleCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "a.txt", "new");
  SetMtime(src + "a.txt", 1600000000);
  ASSERT_EQ(chmod((src + "a.txt").c_str(), c.sourceMode), 0);
  if (c.targetMode != 0) {
    WriteFile(dst + "a.txt", "old");
    SetMtime(dst + "a.txt", c.targetTime);
    ASSERT_EQ(chmod((dst + "a.txt").c_str(), c.targetMode), 0);
  }
  t.job.source = src;
  t.job.target = dst;
  t.job.action = c.action;
  t.job.readOnly = c.readOnlyOption;
  t.job.noDateCompare = c.noDateCompare;
  t.Run();
  EXPECT_EQ(Sorted(ActionLines(t)), Expanded(c.lines, src, dst));
  EXPECT_EQ(Exists(src + "a.txt"), c.sourceRemains);
  EXPECT_EQ(ReadFile(dst + "a.txt"), c.targetContent);
  if (std::string(c.targetContent) == "new") {
    EXPECT_EQ(ModeOf(dst + "a.txt"), c.sourceMode);
  }
}

constexpr int64_t kOlder = 1500000000, kNewer = 1700000000;

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionRules,
    ::testing::Values(
        RuleCase{"copy_replace_read_only_target", kCopyReplace, 0644, 0444, kOlder, false, false,
                 {"NOT Deleted: File is Read-Only: {D}a.txt"}, true, "old"},
        RuleCase{"copy_replace_read_only_target_allowed", kCopyReplace, 0644, 0444, kOlder, true,
                 false, {"Deleted: {D}a.txt", "Copied: {D}a.txt\nFrom: {S}a.txt"}, true, "new"},
        RuleCase{"move_read_only_source", kMove, 0444, 0, 0, false, false,
                 {"Move Failed: File is Read-Only: {S}a.txt"}, true, ""},
        RuleCase{"move_read_only_source_allowed", kMove, 0444, 0, 0, true, false,
                 {"Moved: {S}a.txt\nTo: {D}a.txt"}, false, "new"},
        RuleCase{"move_replace_read_only_target", kMoveReplace, 0644, 0444, kOlder, false, false,
                 {"NOT Deleted: File is Read-Only: {D}a.txt"}, true, "old"},
        RuleCase{"move_replace_newer_target", kMoveReplace, 0644, 0644, kNewer, false, false,
                 {"Newer: {D}a.txt\nThan: {S}a.txt"}, true, "old"},
        RuleCase{"delete_read_only", kDelete, 0444, 0, 0, false, false,
                 {"NOT Deleted: File is Read-Only: {S}a.txt"}, true, ""},
        RuleCase{"delete_read_only_allowed", kDelete, 0444, 0, 0, true, false,
                 {"Deleted: {S}a.txt"}, false, ""},
        RuleCase{"rename_ignores_the_read_only_option", kRename, 0444, 0, 0, false, false,
                 {"Renamed: {S}a.txt\nTo: {D}a.txt"}, false, "new"},
        RuleCase{"copy_no_date_compare_keeps_a_target", kCopy, 0644, 0644, kOlder, false, true,
                 {}, true, "old"},
        RuleCase{"copy_no_date_compare_copies_a_new_file", kCopy, 0644, 0, 0, false, true,
                 {"Copied: {D}a.txt\nFrom: {S}a.txt"}, true, "new"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.what; });

TEST(FileActions, MoveReplaceWithANewerTargetChangesNothingInPreviewOrRun) {
  for (const bool preview : {true, false}) {
    TestEngine t;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "a.txt", "source");
    SetMtime(src + "a.txt", 1600000000);
    WriteFile(dst + "a.txt", "newer target");
    SetMtime(dst + "a.txt", 1700000000);
    const std::string before = ListTree(src) + ListTree(dst);
    t.job.source = src + "a.txt";
    t.job.target = dst;
    t.job.action = kMoveReplace;
    t.Run(preview);
    EXPECT_EQ(ActionLines(t), Lines{"Newer: " + dst + "a.txt\nThan: " + src + "a.txt"});
    EXPECT_FALSE(ActionReports(t)[0].checked);
    EXPECT_EQ(ListTree(src) + ListTree(dst), before);
  }
}

TEST(FileActions, CopyGivesEachDifferentFileTheNextFreeName) {
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(dst + "a.txt", "original");
  for (const char* content : {"first", "second"}) {
    WriteFile(src + "a.txt", content);
    TestEngine t;
    t.job.source = src;
    t.job.target = dst;
    t.job.action = kCopy;
    t.Run();
  }
  EXPECT_EQ(RelativeEntries(dst), (Lines{"a(1).txt", "a(2).txt", "a.txt"}));
  EXPECT_EQ(ReadFile(dst + "a.txt"), "original");
  EXPECT_EQ(ReadFile(dst + "a(1).txt"), "first");
  EXPECT_EQ(ReadFile(dst + "a(2).txt"), "second");
}

TEST(FileActions, CopyReplaceThatCannotDeleteTheOldTargetDoesNotCopy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the target must belong to another user";
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "a.txt", "new");
  WriteFile(dst + "a.txt", "old");  // root's, in root's folder: nobody cannot trash it
  SetMtime(dst + "a.txt", 1500000000);
  const std::string seen = ActionLinesAsNobody(kCopyReplace, src, dst);
  EXPECT_EQ(seen, "Delete Failed: " + dst + "a.txt|");
  EXPECT_EQ(ReadFile(dst + "a.txt"), "old");
  EXPECT_EQ(RelativeEntries(dst), Lines{"a.txt"});
}

TEST(FileActions, DeleteWithSourceAndTargetDeletesTheSourceEntriesFirst) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  for (const char* name : {"a", "b/c", "d"}) WriteFile(src + name, "s"), WriteFile(dst + name, "t");
  t.job.source = src;
  t.job.target = dst;
  t.job.action = kDelete;
  t.Run();
  const Lines lines = ActionLines(t);
  ASSERT_EQ(lines.size(), 8u);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind("Deleted: " + (i < 4 ? src : dst), 0), 0u) << lines[i];
  EXPECT_TRUE(RelativeEntries(src).empty());
  EXPECT_TRUE(RelativeEntries(dst).empty());
  // The folder went whole: six trash entries for eight lines.
  EXPECT_EQ(TrashedNames().size(), 6u);
}

// Entries of a folder that can be read but not searched are listed, though their status cannot
// be had: they are still there, and a deletion that cannot reach them is a failure.
TEST(FileActions, DeleteNeverReportsAnEntryThatIsStillThere) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the folder must belong to another user";
  const std::string src = MakeTempFolder("src");
  WriteFile(src + "locked/x.txt", "x");
  ASSERT_EQ(chmod((src + "locked").c_str(), 0444), 0);
  const std::string seen = InChild(
      [&] {
        TestEngine t;
        t.job.source = src;
        t.job.action = kDelete;
        t.Run();
        return Joined(ActionLines(t)) + " deleted=" + std::to_string(t.engine.state.DeletedCount);
      },
      /*unprivileged=*/true);
  EXPECT_EQ(seen, "NOT Deleted: File is Read-Only: " + src + "locked|Delete Failed: " + src +
                      "locked/x.txt| deleted=0");
  ASSERT_EQ(chmod((src + "locked").c_str(), 0755), 0);
  EXPECT_EQ(RelativeEntries(src), (Lines{"locked/", "locked/x.txt"}));
}

}  // namespace
}  // namespace dorvalin::testing
