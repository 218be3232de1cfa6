// A target on a FAT disk (a vfat image mounted by the test) keeps 2-second time stamps, and a
// daylight-saving change shifts them by an hour: a second run copies nothing, while a real change
// of content is still updated.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/process_runner.h"
#include "support/vfat_mount.h"

namespace dorvalin::testing {
namespace {

class FatTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mount.Mount()) GTEST_SKIP() << "no FAT target: " << mount.Reason();
    source = MakeTempFolder("src");
    target = mount.Folder() + "backup/";
    MakeFolder(target);
    // Odd seconds, which FAT cannot keep.
    for (int i = 0; i < 5; ++i) {
      const std::string name = "photo" + std::to_string(i) + ".jpg";
      WriteFile(source + name, "picture " + std::to_string(i));
      SetMtime(source + name, 1600000001 + 2 * i);
    }
  }

  ProgramResult Run(const std::string& action, bool verbose = true) {
    std::vector<std::string> args = {source, target, action, "--run", "--hide"};
    if (verbose) args.push_back("--verbose");
    return RunProgram(args);
  }

  VfatMount mount;
  std::string source, target;
};

TEST_F(FatTimesTest, OddSecondsAreNotCopiedAgain) {
  ASSERT_EQ(Run("--publish").exitCode, 0);
  ASSERT_NE(GetMtime(target + "photo0.jpg"), GetMtime(source + "photo0.jpg"))
      << "the disk kept the odd second: nothing to tolerate here";
  for (const char* action : {"--publish", "--update", "--sync", "--refresh"}) {
    const ProgramResult again = Run(action);
    EXPECT_EQ(again.exitCode, 0) << action << again.err;
    EXPECT_EQ(CountLines(again.out, "Copied: "), 0) << action << again.out;
    EXPECT_EQ(CountLines(again.out, "Updated: "), 0) << action << again.out;
  }
}

TEST_F(FatTimesTest, AnHourShiftIsTheSameTimeButAChangeIsCopied) {
  ASSERT_EQ(Run("--publish").exitCode, 0);
  for (int i = 0; i < 5; ++i) {
    const std::string name = target + "photo" + std::to_string(i) + ".jpg";
    SetMtime(name, GetMtime(name) + 3600);
  }
  ProgramResult again = Run("--publish");
  EXPECT_EQ(CountLines(again.out, "Copied: "), 0) << again.out;
  // Same size, other content, hours later: a change, and it is copied.
  WriteFile(source + "photo2.jpg", "PICTURE 2");
  SetMtime(source + "photo2.jpg", 1600020001);
  again = Run("--publish");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  // Judged by its stamp: fusefat, which stands in where the kernel has no vfat, loses a write
  // that follows a read of the same open file, so the content cannot tell here.
  EXPECT_EQ(CountLines(again.out, "Updated: photo2.jpg"), 1) << again.out;
  EXPECT_LE(std::abs(GetMtime(target + "photo2.jpg") - 1600020001), 2);
}

TEST_F(FatTimesTest, TheNewerRuleKeepsItsTwoSeconds) {
  ASSERT_EQ(Run("--publish").exitCode, 0);
  // The target edited later, with the same size: kept with "Do not update if newer" on.
  WriteFile(target + "photo1.jpg", "EDITED!!!");
  SetMtime(target + "photo1.jpg", 1600000203);
  WriteFile(source + "photo1.jpg", "source 1!");
  SetMtime(source + "photo1.jpg", 1600000103);
  ASSERT_EQ(RunProgram({source, target, "--publish", "--newer", "--run", "--hide"}).exitCode, 0);
  EXPECT_EQ(ReadFile(target + "photo1.jpg"), "EDITED!!!");
}

// The disk stamps a new file to its 2 seconds, not to the source's time the run noted: undo
// still knows the files it made, and takes them back.
TEST_F(FatTimesTest, AnUndoTakesBackTheNewFilesOfARunOntoFat) {
  WriteFile(source + "sub/deep.txt", "deep");
  SetMtime(source + "sub/deep.txt", 1600000001);
  ASSERT_EQ(Run("--publish").exitCode, 0);
  ASSERT_TRUE(Exists(target + "sub/deep.txt"));
  const ProgramResult undo = RunProgram({"--undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_EQ(RelativeEntries(target), std::vector<std::string>{}) << undo.err;
}

}  // namespace
}  // namespace dorvalin::testing
