// The copier's marks are its own: a user's file with the sticky bit is an ordinary file, and a
// user's "name.Dorvalin1" is an ordinary file too. Only what a run of ours marked is looked at
// again whatever its time says, or reported as a leftover.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kOld = 1600000000;
constexpr int64_t kNew = 1700000000;

// A target with the sticky bit (mode 1644) that a skip check passes over.
struct StickyCase {
  const char* what;
  std::string targetText;
  int64_t targetTime;
  std::vector<std::string> switches;
};

void PrintTo(const StickyCase& c, std::ostream* os) { *os << c.what; }

class StickyTargetTest : public ::testing::TestWithParam<StickyCase> {};

TEST_P(StickyTargetTest, IsTheUsersFileAndIsPassedOverLikeAnyOther) {
  const StickyCase& c = GetParam();
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "f", "old source");
  SetTimes(src + "f", kOld, 0);
  WriteFile(dst + "f", c.targetText);
  chmod((dst + "f").c_str(), 01644);
  SetTimes(dst + "f", c.targetTime, 0);
  std::vector<std::string> args = {src, dst, "--publish", "--run", "--hide"};
  args.insert(args.end(), c.switches.begin(), c.switches.end());
  const ProgramResult result = RunProgram(args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(dst + "f"), c.targetText);
  EXPECT_EQ(Info(dst + "f").mode, 01644u);
  EXPECT_EQ(GetMtime(dst + "f"), c.targetTime);
  EXPECT_EQ(CountLines(ReadFile(LogPath()), "Updated: "), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StickyTargetTest,
    ::testing::Values(StickyCase{"newer_with_newer_on", "NEWER edit", kNew, {"--newer"}},
                      StickyCase{"same_size_and_time", "same sized", kOld, {}}),
    [](const ::testing::TestParamInfo<StickyCase>& info) { return info.param.what; });

// A sticky target that does differ is updated, and gets the source's bits.
TEST(OwnMarksTest, AStickyTargetThatDiffersGetsTheSourcesBits) {
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "f", "new source");
  SetTimes(src + "f", kNew, 0);
  WriteFile(dst + "f", "old target");
  chmod((dst + "f").c_str(), 01644);
  SetTimes(dst + "f", kOld, 0);
  const ProgramResult result = RunProgram({src, dst, "--publish", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(dst + "f"), "new source");
  EXPECT_EQ(Info(dst + "f").mode, Info(src + "f").mode);
}

// `x` and `x.Dorvalin1` in the source are both the user's: copied, updated, never reported.
TEST(OwnMarksTest, AUsersOwnSetAsideNameIsNoLeftover) {
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "x", "x, the longer first version");
  WriteFile(src + "x.Dorvalin1", "the user's own file");
  WriteFile(src + "sub/y", "y");
  WriteFile(src + "sub/y.Dorvalin2", "another of the user's own");
  for (const char* name : {"x", "x.Dorvalin1", "sub/y", "sub/y.Dorvalin2"})
    SetTimes(src + name, kOld, 0);
  for (int run = 0; run < 2; ++run) {
    const ProgramResult result = RunProgram({src, dst, "--publish", "--run", "--hide"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = ReadFile(LogPath());
    EXPECT_EQ(CountLines(log, "Error: "), 0) << log;
    EXPECT_EQ(ListTree(dst), ListTree(src));
    // Then `x` gets shorter, so its target is set aside while the new one is written.
    WriteFile(src + "x", "x, shorter");
    SetTimes(src + "x", kNew, 0);
  }
}

}  // namespace
}  // namespace dorvalin::testing
