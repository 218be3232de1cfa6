// Entries the user may not read or write: a source file and a source folder without read
// permission, and folders without write permission on the side a run writes to. Root reads and
// writes everything, so there the program runs as "nobody". Each such entry is reported, nothing
// is written where it may not be, the run goes on with the rest and exits with status 1.

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/process_runner.h"
#include "support/child_process.h"

namespace dorvalin::testing {
namespace {

class UnreadableEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() == 0 && !CanBecomeNobody())
      GTEST_SKIP() << "running as root without the right to become nobody (65534): permissions "
                      "cannot be shown";
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    WriteFile(source + "fine.txt", "fine");
    WriteFile(source + "open/a.txt", "in an open folder");
    WriteFile(source + "secret.txt", "nobody may read this");
    WriteFile(source + "closed/b.txt", "behind a closed folder");
    WriteFile(source + "locked/new.txt", "new in a locked target folder");
    WriteFile(source + "locked/newsub/c.txt", "in a folder that cannot be made");
    WriteFile(source + "zz-last.txt", "after everything else");
    WriteFile(target + "locked/extra.txt", "only in the target, in a locked folder");
    WriteFile(target + "closed/kept.txt", "its source folder cannot be read");
    WriteFile(target + "gone.txt", "only in the target");
  }

  // Gives the trees and the program's folders to nobody, then takes the rights away.
  void LockUp(const std::vector<std::pair<std::string, unsigned>>& modes) {
    ASSERT_TRUE(GiveTestRootToNobody());
    for (const auto& [path, mode] : modes) ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  }

  ProgramResult Run(const std::string& action) {
    ProgramOptions options;
    options.unprivileged = true;
    return RunProgram({source, target, action, "--run", "--hide"}, options);
  }

  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  std::string source, target;
};

TEST_F(UnreadableEntriesTest, PublishReportsEachAndCopiesTheRest) {
  LockUp({{source + "secret.txt", 0000}, {source + "closed", 0000}, {target + "locked", 0555}});
  const ProgramResult result = Run("--publish");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_TRUE(Has(result.err, "Error: " + source + "closed/\n")) << result.err;
  EXPECT_TRUE(Has(result.err, "Copy Failed: " + target + "secret.txt\nFrom: " + source +
                                  "secret.txt\n")) << result.err;
  EXPECT_TRUE(Has(result.err, "Copy Failed: " + target + "locked/new.txt\n")) << result.err;
  EXPECT_EQ(CountLines(result.err, "Copy Failed: "), 2) << result.err;
  // A folder that cannot be made below a target that is there fails its own files only.
  EXPECT_TRUE(Has(result.err, "Error: " + target + "locked/newsub/ does not exist.\n"))
      << result.err;

  EXPECT_EQ(ReadFile(target + "fine.txt"), "fine");
  EXPECT_EQ(ReadFile(target + "open/a.txt"), "in an open folder");
  EXPECT_EQ(ReadFile(target + "zz-last.txt"), "after everything else");
  // Nothing half made is left where a copy failed.
  EXPECT_FALSE(Exists(target + "secret.txt"));
  EXPECT_FALSE(Exists(target + "closed/b.txt"));
  EXPECT_FALSE(Exists(target + "locked/new.txt"));
  EXPECT_FALSE(Exists(target + "locked/newsub"));
  EXPECT_EQ(CountLines(ReadFile(LogPath()), "Done."), 1);
}

TEST_F(UnreadableEntriesTest, RefreshRemovesNothingItCannotJudgeAndGoesOn) {
  LockUp({{source + "secret.txt", 0000}, {source + "closed", 0000}, {target + "locked", 0555}});
  const ProgramResult result = Run("--refresh");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_TRUE(Has(result.err, "Error: " + source + "closed/\n")) << result.err;
  EXPECT_TRUE(Has(result.err, "Delete Failed: " + target + "locked/extra.txt\n")) << result.err;
  // A source folder that cannot be read is not an empty one: its target stays whole.
  EXPECT_EQ(ReadFile(target + "closed/kept.txt"), "its source folder cannot be read");
  EXPECT_EQ(ReadFile(target + "locked/extra.txt"), "only in the target, in a locked folder");
  EXPECT_FALSE(Exists(target + "gone.txt"));  // the rest of the pass went on
  EXPECT_TRUE(Exists(EnvOr("XDG_DATA_HOME", "") + "/Trash/files/gone.txt"));
  EXPECT_EQ(ReadFile(target + "zz-last.txt"), "after everything else");
}

TEST_F(UnreadableEntriesTest, SyncWritesNothingIntoFoldersItMayNotWrite) {
  WriteFile(target + "frozen/back.txt", "belongs in a source folder that is locked");
  MakeFolder(source + "frozen");
  WriteFile(target + "open/back.txt", "goes back into the source");
  LockUp({{source + "secret.txt", 0000}, {source + "closed", 0000}, {source + "frozen", 0555},
          {target + "locked", 0555}});
  const ProgramResult result = Run("--sync");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_TRUE(Has(result.err, "Copy Failed: " + source + "frozen/back.txt\nFrom: " + target +
                                  "frozen/back.txt\n")) << result.err;
  EXPECT_FALSE(Exists(source + "frozen/back.txt"));
  EXPECT_EQ(ReadFile(source + "open/back.txt"), "goes back into the source");
  EXPECT_EQ(ReadFile(source + "gone.txt"), "only in the target");
  EXPECT_EQ(ReadFile(target + "fine.txt"), "fine");
  // Nothing is copied into a source folder that cannot be read.
  chmod((source + "closed").c_str(), 0755);
  EXPECT_EQ(RelativeEntries(source + "closed"), std::vector<std::string>{"b.txt"});
}

}  // namespace
}  // namespace dorvalin::testing
