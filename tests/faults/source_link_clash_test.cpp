// A source entry that is a link is a link, also in the second pass: a target folder facing it
// has no counterpart folder, whatever the link points to, exactly as when the source has a file
// there. Nothing below it is looked up through the link.

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

enum class SourceKind { LinkToFolderWithTheSameName, LinkToFolderWithout, DanglingLink, File };

class SourceLinkClashTest : public ::testing::TestWithParam<SourceKind> {
 protected:
  void SetUp() override {
    source = MakeTempFolder("s");
    target = MakeTempFolder("t");
    elsewhere = MakeTempFolder("elsewhere");
    WriteFile(source + "other.txt", "other");
    WriteFile(target + "other.txt", "other");
    SetMtime(source + "other.txt", 1600000000);
    SetMtime(target + "other.txt", 1600000000);
    WriteFile(target + "dl/a", "the target's a");
    WriteFile(target + "dl/b", "the target's b");
    switch (GetParam()) {
      case SourceKind::LinkToFolderWithTheSameName:
        WriteFile(elsewhere + "a", "elsewhere's a");
        [[fallthrough]];
      case SourceKind::LinkToFolderWithout:
        ASSERT_EQ(symlink(elsewhere.substr(0, elsewhere.size() - 1).c_str(),
                          (source + "dl").c_str()), 0);
        break;
      case SourceKind::DanglingLink:
        ASSERT_EQ(symlink("/nonexistent-dorvalin/dl", (source + "dl").c_str()), 0);
        break;
      case SourceKind::File:
        WriteFile(source + "dl", "a file");
        break;
    }
    elsewhereBefore = ListTree(elsewhere);
  }

  ProgramResult Run(const std::string& action) {
    return RunProgram({source, target, action, "--run", "--hide"});
  }

  std::string source, target, elsewhere, elsewhereBefore;
};

// Refresh: the main pass cannot put the source's entry over a folder; the second pass takes the
// folder to the trash whole; the next run puts the source's entry in place.
TEST_P(SourceLinkClashTest, RefreshTrashesTheFolderWholeAndTheNextRunCopiesTheEntry) {
  const ProgramResult first = Run("--refresh");
  EXPECT_EQ(first.exitCode, 1) << first.err;
  EXPECT_NE(first.err.find("Copy Failed: " + target + "dl"), std::string::npos) << first.err;
  const std::string trash = EnvOr("XDG_DATA_HOME", "") + "/Trash/files/";
  EXPECT_EQ(ReadFile(trash + "dl/a"), "the target's a");
  EXPECT_EQ(ReadFile(trash + "dl/b"), "the target's b");
  EXPECT_EQ(ListTree(elsewhere), elsewhereBefore);

  const ProgramResult second = Run("--refresh");
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(ListTree(target), ListTree(source));
  EXPECT_EQ(ListTree(elsewhere), elsewhereBefore);
}

// Sync: nothing is copied through the link into the folder it points to; the target's files
// stay where they are.
TEST_P(SourceLinkClashTest, SyncWritesNothingThroughTheLinkAndKeepsTheTargetsFiles) {
  const ProgramResult result = Run("--sync");
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(ReadFile(target + "dl/a"), "the target's a");
  EXPECT_EQ(ReadFile(target + "dl/b"), "the target's b");
  EXPECT_EQ(ListTree(elsewhere), elsewhereBefore);
  for (const char* name : {"a", "b"})
    EXPECT_NE(result.err.find("Copy Failed: " + source + "dl/" + name), std::string::npos)
        << result.err;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SourceLinkClashTest,
                         ::testing::Values(SourceKind::LinkToFolderWithTheSameName,
                                           SourceKind::LinkToFolderWithout,
                                           SourceKind::DanglingLink, SourceKind::File),
                         [](const ::testing::TestParamInfo<SourceKind>& info) {
                           switch (info.param) {
                             case SourceKind::LinkToFolderWithTheSameName: return "link_same_name";
                             case SourceKind::LinkToFolderWithout: return "link_without";
                             case SourceKind::DanglingLink: return "dangling_link";
                             default: return "file";
                           }
                         });

}  // namespace
}  // namespace dorvalin::testing
