// A target that ignores letter case (a vfat image, mounted by the test): after a source file and a
// source folder are renamed by case only, Publish then Refresh keep exactly one copy of each in
// the target and trash nothing, and Sync copies no duplicate back into the source. Source names
// that differ only in case are one target there: the copy workers write it one after the other.

#include <gtest/gtest.h>
#include <stdio.h>

#include <thread>

#include "app/process_runner.h"
#include "support/seeded_bytes.h"
#include "support/vfat_mount.h"

namespace dorvalin::testing {
namespace {

class CaseInsensitiveTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mount.Mount()) GTEST_SKIP() << "no case-insensitive target: " << mount.Reason();
    source = MakeTempFolder("src");
    target = mount.Folder();
    // Even seconds: FAT keeps times to two seconds.
    for (const char* name : {"photo.jpg", "album/a.jpg", "other.txt"}) {
      WriteFile(source + name, std::string("content of ") + name);
      SetMtime(source + name, 1600000000);
    }
    SetMtime(source + "album", 1600000000);
    ASSERT_EQ(Run("--publish").exitCode, 0);
    ASSERT_EQ(rename((source + "photo.jpg").c_str(), (source + "Photo.JPG").c_str()), 0);
    ASSERT_EQ(rename((source + "album").c_str(), (source + "Album").c_str()), 0);
  }

  ProgramResult Run(const std::string& action) {
    return RunProgram({source, target, action, "--run", "--hide"});
  }

  // The target's entries with their letter case folded, without the volume's own trash.
  std::vector<std::string> FoldedTarget() const {
    std::vector<std::string> entries;
    for (const std::string& entry : RelativeEntries(target))
      if (entry.rfind(".Trash-", 0) != 0) entries.push_back(Lower(entry));
    return entries;
  }

  VfatMount mount;
  std::string source, target;
};

TEST_F(CaseInsensitiveTargetTest, PublishThenRefreshKeepOneCopyAndTrashNothing) {
  for (const char* action : {"--publish", "--refresh", "--refresh"}) {
    SCOPED_TRACE(action);
    const ProgramResult result = Run(action);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CountLines(ReadFile(LogPath()), "Deleted: "), 0) << ReadFile(LogPath());
    EXPECT_EQ(FoldedTarget(),
              (std::vector<std::string>{"album/", "album/a.jpg", "other.txt", "photo.jpg"}));
    EXPECT_EQ(ReadFile(target + "Photo.JPG"), "content of photo.jpg");
    EXPECT_EQ(ReadFile(target + "Album/a.jpg"), "content of album/a.jpg");
  }
  EXPECT_TRUE(RelativeEntries(target + ".Trash-0/files").empty());
  EXPECT_TRUE(RelativeEntries(EnvOr("XDG_DATA_HOME", "") + "/Trash/files").empty());
}

TEST_F(CaseInsensitiveTargetTest, SyncCopiesNoDuplicateBackIntoTheSource) {
  WriteFile(target + "new.txt", "only in the target");
  const ProgramResult result = Run("--sync");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(RelativeEntries(source), (std::vector<std::string>{"Album/", "Album/a.jpg",
                                                               "Photo.JPG", "new.txt",
                                                               "other.txt"}));
  EXPECT_EQ(ReadFile(source + "new.txt"), "only in the target");
  EXPECT_EQ(FoldedTarget(), (std::vector<std::string>{"album/", "album/a.jpg", "new.txt",
                                                       "other.txt", "photo.jpg"}));
}

// Twins "nN.bin" and "NN.BIN" in one folder: with several workers the second of each pair waits
// for the first, as in a run of one file after another, which updates the first (or, where the
// first is longer, fails to set it aside: fusefat renames only by replacing). Written at once,
// both would go into one file on FAT. Each run has a disk of its own, read again after being
// mounted anew: FUSE shows a file's old length for a while.
TEST(CaseTwinsOnWorkers, TheSecondOfTwoWaitsForTheFirst) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no second worker";
  const std::string source = MakeTempFolder("src");
  constexpr int kTwins = 12;
  for (int i = 0; i < kTwins; ++i) {
    const std::string n = std::to_string(10 + i);
    const size_t small = 300000 + size_t(i) * 1000, large = 700000 + size_t(i) * 1000;
    WriteFile(source + "n" + n + ".bin", SeededBytes(i % 2 ? large : small, uint32_t(i)));
    WriteFile(source + "N" + n + ".BIN", SeededBytes(i % 2 ? small : large, uint32_t(100 + i)));
  }
  std::string logs[2], disks[2];
  int exitCodes[2] = {-1, -1};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "Workers=1" : "Workers=8");
    VfatMount mount;
    if (!mount.Mount()) GTEST_SKIP() << "no case-insensitive target: " << mount.Reason();
    WriteSettings({}, run == 0 ? "Workers=1\n" : "Workers=8\n");
    const ProgramResult result =
        RunProgram({source, mount.Folder(), "--publish", "--run", "--hide"});
    ASSERT_FALSE(result.timedOut);
    exitCodes[run] = result.exitCode;
    for (std::string line : Lines(ReadFile(LogPath()))) {
      if (line.rfind("Done.", 0) == 0 || line.rfind("Dorvalin ", 0) == 0) continue;
      const size_t at = line.find(mount.Folder());
      if (at != std::string::npos) line.replace(at, mount.Folder().size(), "TARGET/");
      logs[run] += line + "\n";
    }
    ASSERT_TRUE(mount.Remount());
    for (const std::string& entry : RelativeEntries(mount.Folder()))
      disks[run] += Lower(entry) + " " + ReadFile(mount.Folder() + entry) + "\n";
  }
  EXPECT_EQ(CountLines(logs[0], "Copied: "), kTwins) << logs[0];
  EXPECT_EQ(CountLines(logs[0], "Updated: ") + CountLines(logs[0], "Copy Failed: "), kTwins);
  EXPECT_EQ(logs[1], logs[0]);
  EXPECT_EQ(exitCodes[1], exitCodes[0]);
  EXPECT_TRUE(disks[1] == disks[0]) << "the disks differ";
}

}  // namespace
}  // namespace dorvalin::testing
