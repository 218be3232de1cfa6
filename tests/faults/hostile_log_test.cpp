// The log is a regular file or nothing. Whatever stands at its path (a FIFO, a link, a folder),
// a folder it may not be made in, or a disk too full to take it: the run goes on and does its
// work, its lines still reach standard error, "Error: the log cannot be written: PATH (reason)"
// is said once, the thing at the path is left as it was, and the run exits 1 within seconds.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

class HostileLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    WriteFile(source + "a.txt", "copied whatever the log");
    WriteFile(source + "b.txt", "also copied");
    RemoveAll(LogFolder());
    MakeFolder(LogFolder());
  }

  static std::string LogFolder() { return EnvOr("XDG_STATE_HOME", "") + "/Dorvalin/"; }

  // Runs a Publish and checks what every case has in common.
  ProgramResult RunAndExpectTheWorkDone(const std::string& reason,
                                        const ProgramOptions& options = {}) {
    const ProgramResult result =
        RunProgram({source, target, "--publish", "--run", "--hide"}, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Error: the log cannot be written: " + LogPath() + " (" + reason + ")\n");
    EXPECT_EQ(result.out.rfind("Done.  ", 0), 0u) << result.out;
    EXPECT_EQ(ReadFile(target + "a.txt"), "copied whatever the log");
    EXPECT_EQ(ReadFile(target + "b.txt"), "also copied");
    return result;
  }

  std::string source, target;
};

TEST_F(HostileLogTest, FifoIsNeitherOpenedForLongNorWritten) {
  ASSERT_EQ(mkfifo(LogPath().c_str(), 0644), 0);
  RunAndExpectTheWorkDone("not a regular file");
  struct stat st;
  ASSERT_EQ(lstat(LogPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(HostileLogTest, LinkIsNotFollowed) {
  const std::string elsewhere = MakeTempFolder("elsewhere") + "precious.txt";
  WriteFile(elsewhere, "must stay as it is");
  ASSERT_EQ(symlink(elsewhere.c_str(), LogPath().c_str()), 0);
  RunAndExpectTheWorkDone("a symbolic link");
  EXPECT_EQ(ReadFile(elsewhere), "must stay as it is");
}

TEST_F(HostileLogTest, FolderIsLeftAlone) {
  WriteFile(LogPath() + "/inside.txt", "kept");
  RunAndExpectTheWorkDone("a folder");
  EXPECT_EQ(ReadFile(LogPath() + "/inside.txt"), "kept");
}

TEST_F(HostileLogTest, ReadOnlyFolderWithoutALog) {
  if (geteuid() == 0 && !CanBecomeNobody())
    GTEST_SKIP() << "running as root without the right to become nobody (65534)";
  GiveTestRootToNobody();
  ASSERT_EQ(chmod(LogFolder().c_str(), 0555), 0);
  ProgramOptions options;
  options.unprivileged = true;
  RunAndExpectTheWorkDone("Permission denied", options);
  EXPECT_FALSE(Exists(LogPath()));
  chmod(LogFolder().c_str(), 0755);
}

// Root writes through any permission, but not onto a file system mounted read-only.
TEST_F(HostileLogTest, ReadOnlyFileSystemKeepsTheOldLog) {
  TmpfsMount mount(LogFolder(), "1m");
  if (!mount.Mounted()) GTEST_SKIP() << mount.error << " (mounting a tmpfs needs root)";
  WriteFile(LogPath(), "the last run's log\n");
  ASSERT_EQ(::mount("tmpfs", LogFolder().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << strerror(errno);
  RunAndExpectTheWorkDone("Read-only file system");
  EXPECT_EQ(ReadFile(LogPath()), "the last run's log\n");
}

TEST_F(HostileLogTest, FullDiskCutsTheLogShortAndSaysSo) {
  TmpfsMount mount(LogFolder(), "8k");
  if (!mount.Mounted()) GTEST_SKIP() << mount.error << " (mounting a tmpfs needs root)";
  // Leaves less room than one line of the run needs.
  WriteFile(LogFolder() + "filler", std::string(8192 - 40, 'x'));
  RunAndExpectTheWorkDone("No space left on device");
  EXPECT_EQ(ReadFile(LogPath()), "");
}

}  // namespace
}  // namespace dorvalin::testing
