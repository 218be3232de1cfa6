// A run killed while it rewrites a target in place leaves the target newer than its source and
// half written; with "Do not update if the target file is newer" on, only the copier's mark
// makes the next run finish it. The mark is an extended attribute where the file system takes
// one (ext4), else an entry of the journal in $XDG_STATE_HOME/Dorvalin (ramfs has no extended
// attributes).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/xattr.h>

#include <chrono>
#include <thread>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kSourceTime = 1700000000;
constexpr size_t kSize = 96 * kMiB;  // every block differs: 24 blocks written in place

enum class Where { Ext4, Ramfs };

class UnfinishedMarkTest : public ::testing::TestWithParam<Where> {};

TEST_P(UnfinishedMarkTest, AKilledInPlaceUpdateIsFinishedByTheNextRunDespiteNewer) {
  const std::string base = MakeTempFolder("mark"), src = base + "s/";
  std::string dst = base + "t/";
  std::unique_ptr<TmpfsMount> mount;
  if (GetParam() == Where::Ramfs) {
    MakeFolder(base + "ram");
    mount = std::make_unique<TmpfsMount>(base + "ram", "1g", "ramfs");
    if (!mount->Mounted()) GTEST_SKIP() << mount->error << " (mounting needs root)";
    dst = base + "ram/t/";
  }
  const std::string source = SeededBytes(kSize, 1), old = SeededBytes(kSize, 2);
  WriteFile(src + "f", source);
  SetTimes(src + "f", kSourceTime, 0);
  const std::vector<std::string> args = {src, dst, "--publish", "--newer", "--run", "--hide"};

  bool killedMidway = false;
  for (int attempt = 0; attempt < 8 && !killedMidway; ++attempt) {
    WriteFile(dst + "f", old);
    SetTimes(dst + "f", kSourceTime - 1000, 0);
    RunningProgram program;
    ASSERT_TRUE(program.Start(args));
    // The first block written in place moves the target's time to now: kill at once.
    const auto start = std::chrono::steady_clock::now();
    while (program.Running() && Info(dst + "f").mtimeSec < kSourceTime &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    }
    program.Signal(SIGKILL);
    const ProgramResult killed = program.Wait();
    killedMidway = killed.signal == SIGKILL && ReadFile(dst + "f") != source &&
                   ReadFile(dst + "f") != old;
  }
  ASSERT_TRUE(killedMidway) << "no kill landed while the target was half written";
  ASSERT_GT(Info(dst + "f").mtimeSec, kSourceTime);  // newer than its source

  char value[32] = {};
  const bool attribute =
      lgetxattr((dst + "f").c_str(), "user.dorvalin.unfinished", value, sizeof value) > 0;
  const std::string journal = EnvOr("XDG_STATE_HOME", "") + "/Dorvalin/Unfinished";
  if (GetParam() == Where::Ext4) {
    EXPECT_TRUE(attribute);
    EXPECT_STREQ(value, "update");
  } else {
    EXPECT_FALSE(attribute);
    EXPECT_NE(ReadFile(journal).find(dst + "f"), std::string::npos);
  }

  const ProgramResult finish = RunProgram(args);
  EXPECT_EQ(finish.exitCode, 0) << finish.err;
  EXPECT_TRUE(ReadFile(dst + "f") == source);
  EXPECT_EQ(Info(dst + "f").mtimeSec, kSourceTime);
  EXPECT_LT(lgetxattr((dst + "f").c_str(), "user.dorvalin.unfinished", value, sizeof value), 0);

  // Once whole and stamped the mark is gone: a newer target is the user's again.
  WriteFile(dst + "f", "the user's newer edit");
  SetTimes(dst + "f", kSourceTime + 1000, 0);
  const ProgramResult after = RunProgram(args);
  EXPECT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(ReadFile(dst + "f"), "the user's newer edit");
}

INSTANTIATE_TEST_SUITE_P(FileSystems, UnfinishedMarkTest,
                         ::testing::Values(Where::Ext4, Where::Ramfs),
                         [](const ::testing::TestParamInfo<Where>& info) {
                           return info.param == Where::Ext4 ? "test_folder" : "ramfs";
                         });

}  // namespace
}  // namespace dorvalin::testing
