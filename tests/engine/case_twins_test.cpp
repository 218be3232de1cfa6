// The second pass over a target that ignores letter case: after a source file or folder was
// renamed by case only, its old copy in the target is its copy still. Refresh keeps it, Sync
// brings back no duplicate; a real extra entry that differs only in case on a file system that
// tells case apart is still removed.

#include <gtest/gtest.h>

#include "core/job_model.h"
#include "support/vfat_mount.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

using Lines = std::vector<std::string>;

// A source renamed by case after the target was made: "photo.jpg" is now "Photo.JPG", the folder
// "sub" is "SUB". The target is as the earlier run left it, with one entry of its own.
void MakeRenamedPair(const std::string& src, const std::string& dst) {
  for (const auto& [from, to] : {std::pair{"Photo.JPG", "photo.jpg"},
                                 std::pair{"SUB/x.txt", "sub/x.txt"},
                                 std::pair{"same.txt", "same.txt"}}) {
    WriteFile(src + from, from);
    WriteFile(dst + to, from);
    SetMtime(src + from, 1600000000), SetMtime(dst + to, 1600000000);
  }
  WriteFile(dst + "extra.txt", "only in the target");
}

class CaseFoldingTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mount.Mount()) GTEST_SKIP() << "no case-insensitive target: " << mount.Reason();
    src = MakeTempFolder("src");
    dst = mount.Folder();
    MakeRenamedPair(src, dst);
  }

  void Run(int action, bool preview = false) {
    t.host.reports.clear();
    t.job.action = action;
    t.job.source = src;
    t.job.target = dst;
    t.Run(preview);
  }

  // The target's entries, without the volume's own trash.
  Lines TargetEntries() const {
    Lines entries;
    for (const std::string& entry : RelativeEntries(dst))
      if (entry.rfind(".Trash-", 0) != 0) entries.push_back(entry);
    return entries;
  }

  VfatMount mount;
  TestEngine t;
  std::string src, dst;
};

TEST_F(CaseFoldingTarget, RefreshKeepsTheOnlyCopyOfARenamedEntry) {
  Run(kRefresh, true);
  EXPECT_EQ(ActionLines(t), Lines{"Delete: " + dst + "extra.txt"});
  Run(kRefresh);
  EXPECT_EQ(ActionLines(t), Lines{"Deleted: " + dst + "extra.txt"});
  EXPECT_EQ(TargetEntries(), (Lines{"photo.jpg", "same.txt", "sub/", "sub/x.txt"}));
  EXPECT_EQ(ReadFile(dst + "photo.jpg"), "Photo.JPG");
  EXPECT_EQ(ReadFile(dst + "sub/x.txt"), "SUB/x.txt");
}

TEST_F(CaseFoldingTarget, SyncCopiesNoDuplicateBackIntoTheSource) {
  Run(kSync);
  EXPECT_EQ(t.engine.state.FailureCount, 0) << Joined(ActionLines(t));
  EXPECT_EQ(RelativeEntries(src),
            (Lines{"Photo.JPG", "SUB/", "SUB/x.txt", "extra.txt", "same.txt"}));
  EXPECT_EQ(ReadFile(src + "extra.txt"), "only in the target");
}

// On a file system that tells case apart, "photo.jpg" beside "Photo.JPG" is a file of its own.
TEST(CaseSensitiveTarget, AnEntryDifferingOnlyInCaseIsStillAnExtra) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  MakeRenamedPair(src, dst);
  t.job.action = kRefresh;
  t.job.source = src;
  t.job.target = dst;
  t.Run();
  EXPECT_EQ(RelativeEntries(dst), (Lines{"Photo.JPG", "SUB/", "SUB/x.txt", "same.txt"}));
  EXPECT_EQ(TrashedNames(), (Lines{"extra.txt", "photo.jpg", "sub"}));
}

}  // namespace
}  // namespace dorvalin::testing
