// A pair whose target or source is the top folder of a mounted disk: the disk's own folders there
// (its users' trashes and lost+found) are not the pair's. A Refresh onto the disk leaves them,
// puts what it removes into the disk's trash with a .trashinfo relative to the disk's top, and
// ends without a failure; a Publish from the disk copies none of them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/process_runner.h"
#include "support/ext4_mount.h"

namespace dorvalin::testing {
namespace {

const std::string kUid = std::to_string(geteuid());

ProgramResult RunPair(const std::string& source, const std::string& target,
                      const std::string& action) {
  ProgramOptions options;
  options.timeoutSeconds = 30;
  return RunProgram({source, target, action, "--run", "--hide"}, options);
}

struct DiskCase {
  const char* what;
  bool sharedTrash;  // the disk has a sticky .Trash for all its users
};

class DiskRootTest : public ::testing::TestWithParam<DiskCase> {
 protected:
  void SetUp() override {
    if (!disk.Mount()) GTEST_SKIP() << disk.Reason();
    top = disk.Folder();
    ASSERT_TRUE(Exists(top + "lost+found"));
    WriteFile(top + ".Trash-" + kUid + "/files/earlier.txt", "trashed before");
    WriteFile(top + ".Trash-" + kUid + "/info/earlier.txt.trashinfo",
              "[Trash Info]\nPath=earlier.txt\nDeletionDate=2026-01-01T00:00:00\n");
    WriteFile(top + ".Trash-4242/files/theirs.txt", "another user's");
    if (GetParam().sharedTrash) {
      MakeFolder(top + ".Trash");
      ASSERT_EQ(chmod((top + ".Trash").c_str(), 01777), 0);
    }
  }

  // The disk's own folders other than the trash the run trashes into.
  std::string OwnFolders() {
    return ListTree(top + "lost+found") + ListTree(top + ".Trash-4242") +
           (GetParam().sharedTrash ? ListTree(top + ".Trash-" + kUid) : "");
  }

  Ext4Mount disk;
  std::string top;
};

TEST_P(DiskRootTest, RefreshOntoTheDiskLeavesItsOwnFoldersAndTrashesIntoItsTrash) {
  const std::string source = MakeTempFolder("src");
  WriteFile(source + "kept.txt", "kept");
  WriteFile(top + "kept.txt", "kept");
  WriteFile(top + "extra/old.txt", "only on the disk");
  const std::string before = OwnFolders();
  const ProgramResult result = RunPair(source, top, "--refresh");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(OwnFolders(), before);
  EXPECT_TRUE(Exists(top + "lost+found"));
  EXPECT_FALSE(Exists(top + "extra"));
  const std::string trash =
      GetParam().sharedTrash ? top + ".Trash/" + kUid + "/" : top + ".Trash-" + kUid + "/";
  EXPECT_EQ(ReadFile(trash + "files/extra/old.txt"), "only on the disk");
  const std::string info = ReadFile(trash + "info/extra.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=extra\nDeletionDate=", 0), 0u) << info;
  EXPECT_EQ(ReadFile(top + ".Trash-" + kUid + "/files/earlier.txt"), "trashed before");
  EXPECT_TRUE(Exists(top + ".Trash-" + kUid + "/info/earlier.txt.trashinfo"));
}

TEST_P(DiskRootTest, PublishFromTheDiskCopiesNoneOfItsOwnFolders) {
  const std::string target = MakeTempFolder("dst");
  WriteFile(top + "photo.jpg", "a photo");
  WriteFile(top + "sub/.Trash-" + kUid + "/x", "a folder of that name below the top is the pair's");
  const ProgramResult result = RunPair(top, target, "--publish");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(RelativeEntries(target),
            (std::vector<std::string>{"photo.jpg", "sub/", "sub/.Trash-" + kUid + "/",
                                      "sub/.Trash-" + kUid + "/x"}));
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskRootTest,
                         ::testing::Values(DiskCase{"own_trash_folder", false},
                                           DiskCase{"shared_trash_folder", true}),
                         [](const ::testing::TestParamInfo<DiskCase>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
}  // namespace dorvalin::testing
