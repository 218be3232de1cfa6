// A target that ignores letter case (a vfat image, mounted by the test): after a source file and a
// source folder are renamed by case only, Publish then Refresh keep exactly one copy of each in
// the target and trash nothing, and Sync copies no duplicate back into the source.

#include <gtest/gtest.h>
#include <stdio.h>

#include "app/process_runner.h"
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

}  // namespace
}  // namespace dorvalin::testing
