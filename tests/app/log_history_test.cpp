// The logs of earlier runs: before a run restarts the log, the last one is kept as
// Dorvalin.log.1, the one before as .2, up to the KeepLogs setting; the logs and their folder
// are their user's alone; nothing outside the folder is touched through a link there.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "app/process_runner.h"
#include "core/run_lock.h"

namespace dorvalin::testing {
namespace {

std::string Kept(int n) { return LogPath() + "." + std::to_string(n); }

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class LogHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
  }
  // Run n copies a file of its own, so its log names it.
  void Run(int n) {
    WriteFile(source + "run" + std::to_string(n) + ".txt", "run " + std::to_string(n));
    const ProgramResult result = RunProgram({source, target, "--publish", "--run", "--hide"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }
  static bool Names(const std::string& path, int n) {
    return ReadFile(path).find("Copied: run" + std::to_string(n) + ".txt\n") != std::string::npos;
  }
  int KeptCount() const {
    int count = 0;
    for (int n = 1; n <= 20; ++n) count += Exists(Kept(n));
    return count;
  }
  std::string source, target;
};

TEST_F(LogHistoryTest, TenRunsBeforeAreKeptNewestFirst) {
  for (int n = 1; n <= 12; ++n) Run(n);
  EXPECT_TRUE(Names(LogPath(), 12));
  EXPECT_EQ(KeptCount(), 10);
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(Names(Kept(k), 12 - k)) << k << ReadFile(Kept(k));
  EXPECT_FALSE(Exists(Kept(11)));
}

TEST_F(LogHistoryTest, KeepLogsSetsHowManyAndZeroKeepsNone) {
  const struct {
    const char* setting;
    int kept;
  } cases[] = {{"KeepLogs=3", 3}, {"KeepLogs=1", 1}, {"KeepLogs=0", 0}, {"KeepLogs=junk", 10}};
  int n = 0;
  for (const auto& c : cases) {
    WriteFile(LogPath(), "an older log\n");
    for (int k = 1; k <= 12; ++k) WriteFile(Kept(k), "an older log\n");  // a longer history
    WriteSettings({}, c.setting);
    Run(++n);
    Run(++n);
    EXPECT_EQ(KeptCount(), c.kept) << c.setting;
    EXPECT_TRUE(Names(LogPath(), n)) << c.setting;
    if (c.kept > 0) EXPECT_TRUE(Names(Kept(1), n - 1)) << c.setting;
    if (c.kept > 1) EXPECT_EQ(ReadFile(Kept(2)), "an older log\n") << c.setting;
  }
}

TEST_F(LogHistoryTest, LogsAndTheirFolderAreTheirOwnersAlone) {
  // As an earlier version left them: a log readable by all in a folder open to all.
  WriteFile(LogPath(), "an older log\n");
  chmod(LogPath().c_str(), 0644);
  const std::string folder = LogPath().substr(0, LogPath().rfind('/'));
  chmod(folder.c_str(), 0755);
  Run(1);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(LogPath()), 0600u);
  EXPECT_EQ(ReadFile(Kept(1)), "an older log\n");
  WriteSettings({}, "KeepLogs=0");  // the log is rewritten in place: it changes its mode too
  chmod(LogPath().c_str(), 0644);
  Run(2);
  EXPECT_EQ(ModeOf(LogPath()), 0600u);
}

// A fresh user: the folder is made private from the start.
TEST_F(LogHistoryTest, ANewFolderIsPrivate) {
  const std::string folder = LogPath().substr(0, LogPath().rfind('/'));
  ASSERT_FALSE(Exists(folder));
  Run(1);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(LogPath()), 0600u);
}

// Links among the kept logs are never followed, removed or renamed over: what they point to
// stays as it was.
TEST_F(LogHistoryTest, LinksAmongTheKeptLogsAreLeftAlone) {
  const std::string victim = MakeTempFolder("elsewhere") + "precious.txt";
  WriteFile(victim, "precious");
  Run(1);
  ASSERT_EQ(symlink(victim.c_str(), Kept(3).c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), Kept(10).c_str()), 0);
  for (int n = 2; n <= 14; ++n) Run(n);
  EXPECT_EQ(ReadFile(victim), "precious");
  struct stat st;
  ASSERT_EQ(lstat(Kept(3).c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat(Kept(10).c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(Names(Kept(1), 13));
  EXPECT_TRUE(Names(LogPath(), 14));
}

// A run refused because another holds the lock rotates nothing.
TEST_F(LogHistoryTest, ARefusedRunKeepsTheLogsAsTheyAre) {
  Run(1);
  Run(2);
  const int fd = open(RunLockPath(LogPath()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  const std::string log = ReadFile(LogPath()), one = ReadFile(Kept(1));
  const ProgramResult result = RunProgram({source, target, "--publish", "--run", "--hide"});
  close(fd);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(ReadFile(LogPath()), log);
  EXPECT_EQ(ReadFile(Kept(1)), one);
  EXPECT_EQ(KeptCount(), 1);
}

}  // namespace
}  // namespace dorvalin::testing
