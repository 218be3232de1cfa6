// The second pass of Sync and Refresh over real trees, and the end state of Publish, Refresh and
// Sync: the target equals the source in bytes, times and permission bits.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/job_model.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

using Lines = std::vector<std::string>;

void Write(const std::string& path, const std::string& content, unsigned mode, int64_t time) {
  WriteFile(path, content);
  chmod(path.c_str(), mode);
  SetMtime(path, time);
}

// Every kind of entry a tree can hold: plain, read-only, executable, empty and multi-block files,
// a name that is not UTF-8, a link, and nested folders (each holding a file: folders the source
// has are made for its files).
void MakeSource(const std::string& src) {
  Write(src + "a.txt", "alpha", 0644, 1600000001);
  Write(src + "ro.txt", "read-only", 0444, 1600000002);
  Write(src + "run.sh", "#!/bin/sh\n", 0755, 1600000003);
  Write(src + "empty.bin", "", 0600, 1600000004);
  Write(src + "big.bin", SeededBytes(kBlock + 1, 3), 0640, 1600000005);
  Write(src + "caf\xe9.txt", "latin-1 name", 0644, 1600000006);
  Write(src + "sub/deeper/x.txt", "x", 0644, 1600000007);
  Write(src + "sub/y.txt", "y", 0600, 1600000008);
  symlink("a.txt", (src + "ln").c_str());
  SetMtime(src + "ln", 1600000009);
}

// An older target: stale contents, a longer multi-block file, other bits.
void MakeStaleTarget(const std::string& dst) {
  Write(dst + "a.txt", "old alpha", 0600, 1500000000);
  Write(dst + "big.bin", SeededBytes(2 * kBlock, 4), 0644, 1500000000);
  Write(dst + "sub/y.txt", "y", 0644, 1500000000);
  Write(dst + "empty.bin", "was not empty", 0644, 1500000000);
}

// What only the target has.
void MakeTargetOnly(const std::string& dst) {
  Write(dst + "only.txt", "only in the target", 0640, 1500000001);
  Write(dst + "onlysub/z.txt", "z", 0600, 1500000002);
  MakeFolder(dst + "onlysub/emptyfolder");
  symlink("nowhere", (dst + "onlyln").c_str());
}

struct MirrorCase {
  int action;
  bool targetOnly;  // the target starts with entries the source lacks
};

void PrintTo(const MirrorCase& c, std::ostream* os) { *os << ActionName(c.action); }

class TargetEqualsSource : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(TargetEqualsSource, InBytesTimesAndPermissions) {
  const MirrorCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  MakeSource(src);
  MakeStaleTarget(dst);
  if (c.targetOnly) MakeTargetOnly(dst);
  t.job.action = c.action;
  t.job.source = src;
  t.job.target = dst;
  t.Run();
  EXPECT_EQ(t.engine.state.FailureCount, 0) << Joined(ActionLines(t));
  EXPECT_EQ(SyncedView(dst), SyncedView(src));
  if (c.action == kSync) {
    EXPECT_NE(SyncedView(src).find("onlysub/emptyfolder/\n"), std::string::npos);
  }
  // A second run finds nothing to do.
  TestEngine again;
  again.job = t.job;
  again.Run();
  EXPECT_TRUE(ActionLines(again).empty()) << Joined(ActionLines(again));
}

INSTANTIATE_TEST_SUITE_P(Actions, TargetEqualsSource,
                         ::testing::Values(MirrorCase{kPublish, false}, MirrorCase{kRefresh, true},
                                           MirrorCase{kSync, true}),
                         [](const ::testing::TestParamInfo<MirrorCase>& info) {
                           return std::string(ActionName(info.param.action));
                         });

TEST(SecondPass, RefreshRemovesAWholeTargetFolderWithOneLine) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "keep.txt", "k");
  WriteFile(dst + "keep.txt", "k");
  SetMtime(src + "keep.txt", 1000), SetMtime(dst + "keep.txt", 1000);
  for (const char* name : {"old/a", "old/b", "old/sub/c", "old/sub/deeper/d"})
    WriteFile(dst + name, name);
  t.job.action = kRefresh;
  t.job.source = src;
  t.job.target = dst;
  t.Run();
  EXPECT_EQ(ActionLines(t), Lines{"Deleted: " + dst + "old"});
  EXPECT_EQ(t.engine.state.DeletedCount, 5);  // the folder and its four files
  EXPECT_EQ(RelativeEntries(dst), Lines{"keep.txt"});
  EXPECT_EQ(TrashedNames(), Lines{"old"});
  EXPECT_EQ(ReadFile(TrashPath("old/sub/deeper/d")), "old/sub/deeper/d");
}

TEST(SecondPass, PatternSourceNeverRunsIt) {
  for (const int action : {kSync, kRefresh}) {
    TestEngine t;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "a.txt", "a");
    WriteFile(src + "b.dat", "b");
    WriteFile(dst + "extra.txt", "e");
    WriteFile(dst + "other.dat", "o");
    t.job.action = action;
    t.job.source = src + "*.txt";
    t.job.target = dst;
    t.Run();
    EXPECT_EQ(RelativeEntries(src), (Lines{"a.txt", "b.dat"})) << ActionName(action);
    EXPECT_EQ(RelativeEntries(dst), (Lines{"a.txt", "extra.txt", "other.dat"}))
        << ActionName(action);
  }
}

TEST(SecondPass, SyncLeavesSetAsideFilesInTheTarget) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "a.txt", "a");
  WriteFile(dst + "a.txt", "a");
  SetMtime(src + "a.txt", 1000), SetMtime(dst + "a.txt", 1000);
  WriteFile(dst + "a.txt.Dorvalin1", "left by a run whose copy came out short");
  // The copier's mark, which the set-aside file took with it.
  ASSERT_EQ(setxattr((dst + "a.txt.Dorvalin1").c_str(), "user.dorvalin.unfinished", "set-aside", 9,
                     0), 0);
  WriteFile(dst + "lone.Dorvalin1", "no file of that name: an ordinary file");
  t.job.action = kSync;
  t.job.source = src;
  t.job.target = dst;
  t.Run();
  EXPECT_EQ(RelativeEntries(src), (Lines{"a.txt", "lone.Dorvalin1"}));
  EXPECT_EQ(RelativeEntries(dst), (Lines{"a.txt", "a.txt.Dorvalin1", "lone.Dorvalin1"}));
}

// A source folder that cannot be read (mode 0), or read but not searched (mode 0444: its names
// are listed, their status cannot be had), is not an empty folder.
TEST(SecondPass, LeavesTheCounterpartsOfASourceFolderItCannotLookIntoAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the locked folder must belong to another user";
  for (const unsigned mode : {0u, 0444u}) {
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(src + "locked/x.txt", "x");
    ASSERT_EQ(chmod((src + "locked").c_str(), mode), 0);
    WriteFile(dst + "locked/x.txt", "x");
    WriteFile(dst + "locked/y.txt", "y");
    ASSERT_EQ(chmod(dst.c_str(), 0777), 0);
    ASSERT_EQ(chmod((dst + "locked").c_str(), 0777), 0);
    const std::string expected =
        mode == 0 ? "Error: " + src + "locked/|"
                  : "Copy Failed: " + dst + "locked/x.txt\nFrom: " + src + "locked/x.txt|";
    for (const int action : {kRefresh, kSync}) {
      const std::string seen = ActionLinesAsNobody(action, src, dst);
      EXPECT_EQ(seen, expected) << ActionName(action) << " mode " << mode;
      EXPECT_EQ(RelativeEntries(dst), (Lines{"locked/", "locked/x.txt", "locked/y.txt"}));
    }
  }
}

}  // namespace
}  // namespace dorvalin::testing
