// The mass-deletion guard through the real program: a Refresh from a source that lost most of
// its files, and a Delete of a whole folder, are refused without a window unless
// --allow-deletions is given; a preview warns above its lines; the [Settings] keys move or turn
// off the limits.

#include <gtest/gtest.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

std::string TrashFiles() { return EnvOr("XDG_DATA_HOME", "") + "/Trash/files/"; }

// The entries directly in `folder`.
size_t CountEntries(const std::string& folder) {
  size_t count = 0;
  for (const std::string& entry : RelativeEntries(folder))
    count += entry.find('/') == std::string::npos || entry.find('/') == entry.size() - 1;
  return count;
}

// A target of `kept` + `lost` files whose source kept only `kept` of them, and one new file.
struct Mirror {
  Mirror(int kept, int lost) {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    for (int i = 0; i < kept; ++i) {
      const std::string name = "kept" + std::to_string(i);
      WriteFile(source + name, "same");
      WriteFile(target + name, "same");
      SetMtime(source + name, 1500000000);
      SetMtime(target + name, 1500000000);
    }
    MakeFolder(target + "gone");
    for (int i = 0; i < lost; ++i) WriteFile(target + "gone/lost" + std::to_string(i), "x");
    WriteFile(source + "new.txt", "new");
  }
  std::string source, target;
};

TEST(DeletionGuardTest, RefreshFromASourceThatLostMostFilesIsRefusedAndThePublishPartRuns) {
  Mirror m(20, 180);
  const ProgramResult result = RunProgram({m.source, m.target, "--refresh", "--run", "--hide"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "Error: Refresh would move 180 of 201 files to the trash; run with "
            "--allow-deletions to allow it.\n");
  EXPECT_EQ(CountEntries(m.target + "gone/"), 180u);
  EXPECT_EQ(CountEntries(TrashFiles()), 0u);
  EXPECT_EQ(ReadFile(m.target + "new.txt"), "new");
}

TEST(DeletionGuardTest, AllowDeletionsLetsOneRunPass) {
  Mirror m(20, 180);
  const ProgramResult result =
      RunProgram({m.source, m.target, "--refresh", "--allow-deletions", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_FALSE(Exists(m.target + "gone"));
  EXPECT_EQ(CountEntries(TrashFiles()), 1u);  // the folder, whole
  EXPECT_EQ(ReadFile(m.target + "new.txt"), "new");
  // The next run without the switch is guarded again: nothing is left to trash, so it passes.
  EXPECT_EQ(RunProgram({m.source, m.target, "--refresh", "--run", "--hide"}).exitCode, 0);
}

TEST(DeletionGuardTest, LimitsTable) {
  struct Case {
    const char* what;
    int kept, lost;
    std::string settings;
    bool trashed;
  } cases[] = {
      {"a few deletions pass", 20, 30, "", true},
      {"many but not most pass", 300, 150, "", true},
      {"most but not many pass", 10, 90, "", true},
      {"many and most are refused", 10, 120, "", false},
      {"lower limits refuse", 10, 30, "DeleteGuardFiles=20\nDeleteGuardPercent=40\n", false},
      {"zero files turns the guard off", 10, 120, "DeleteGuardFiles=0\n", true},
      {"zero percent turns the guard off", 10, 120, "DeleteGuardPercent=0\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings({}, c.settings);
    Mirror m(c.kept, c.lost);
    const ProgramResult result = RunProgram({m.source, m.target, "--refresh", "--run", "--hide"});
    EXPECT_EQ(result.exitCode, c.trashed ? 0 : 1) << result.err;
    EXPECT_EQ(Exists(m.target + "gone"), !c.trashed);
  }
}

TEST(DeletionGuardTest, PreviewWarnsAboveItsLinesAndTouchesNothing) {
  Mirror m(20, 180);
  const std::string before = ListTree(m.target);
  const ProgramResult result =
      RunProgram({m.source, m.target, "--refresh", "--preview", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_FALSE(lines.empty());
  // The preview copies nothing, so the target holds 200 files.
  EXPECT_EQ(lines[0], "This Refresh would move 180 of 200 files in " + m.target + " to the trash.");
  EXPECT_NE(result.out.find("Delete: " + m.target + "gone"), std::string::npos) << result.out;
  EXPECT_EQ(ListTree(m.target), before);
}

TEST(DeletionGuardTest, DeleteOfAWholeFolderIsRefusedUnlessAllowed) {
  const std::string folder = MakeTempFolder("del");
  for (int i = 0; i < 150; ++i) WriteFile(folder + "f" + std::to_string(i), "x");
  ProgramResult result = RunProgram({folder, "--delete", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Error: Delete would move 150 of 150 files to the trash"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(CountEntries(folder), 150u);
  result = RunProgram({folder, "--delete", "--allow-deletions", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(CountEntries(folder), 0u);
  EXPECT_EQ(CountEntries(TrashFiles()), 150u);
}

}  // namespace
}  // namespace dorvalin::testing
