// A copy stopped (or killed) half way never leaves a target that the next run passes over:
// writing gives a target the time of now, which "do not update a newer target" would take as up
// to date, so a target written under its own name carries a mark until it is whole, and a new
// target has no name until then.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "core/job_model.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kOld = 1500000000;
constexpr int64_t kNew = 1600000000;

struct StopCase {
  const char* what;
  bool targetExists;    // the same size, every block different
  bool noDateCompare;   // in the run after the stop
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class UnfinishedTarget : public ::testing::TestWithParam<StopCase> {};

TEST_P(UnfinishedTarget, StopAfterTheFirstBlockAndTheNextRunFinishes) {
  const StopCase& c = GetParam();
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  const std::string source = SeededBytes(3 * kBlock, 1), old = SeededBytes(3 * kBlock, 2);
  WriteFile(src + "f", source);
  SetMtime(src + "f", kNew);
  if (c.targetExists) {
    WriteFile(dst + "f", old);
    SetMtime(dst + "f", kOld);
  }
  {
    TestEngine t;
    t.job.source = src;
    t.job.target = dst;
    // The copier's first progress yield comes before its first block: stop there, so the first
    // block is written and the second is not.
    t.host.onYield = [&] {
      if (t.display.CaptionText(Caption::lblCopying).rfind("Updating: ", 0) == 0 ||
          t.display.CaptionText(Caption::lblCopying).rfind("Copying: ", 0) == 0)
        t.engine.stop.Request();
    };
    t.Run();
    EXPECT_TRUE(t.HasLineStarting("Copy Failed: " + dst + "f"));
    EXPECT_EQ(t.engine.state.CopiedCount, 0);
  }
  if (c.targetExists) {
    // Written in part, newer than its source, and marked.
    const std::string now = ReadFile(dst + "f");
    ASSERT_EQ(now.size(), source.size());
    EXPECT_TRUE(now.compare(0, kBlock, source, 0, kBlock) == 0);
    EXPECT_TRUE(now.compare(kBlock, 2 * kBlock, old, kBlock, 2 * kBlock) == 0);
    EXPECT_GT(GetMtime(dst + "f"), kNew);
    char mark[16] = {};
    EXPECT_GT(lgetxattr((dst + "f").c_str(), "user.dorvalin.unfinished", mark, sizeof mark), 0);
    EXPECT_STREQ(mark, "update");
    EXPECT_EQ(ModeOf(dst + "f") & S_ISVTX, 0u);  // the user's bits are not ours to mark with
  } else {
    EXPECT_EQ(RelativeEntries(dst), std::vector<std::string>{});  // nothing half made
  }

  TestEngine t;
  t.job.source = src;
  t.job.target = dst;
  t.job.noDateCompare = c.noDateCompare;
  t.Run();
  EXPECT_TRUE(ReadFile(dst + "f") == source);
  EXPECT_EQ(GetMtime(dst + "f"), kNew);
  EXPECT_EQ(ModeOf(dst + "f"), ModeOf(src + "f"));
  EXPECT_EQ(t.engine.state.CopiedCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnfinishedTarget,
    ::testing::Values(StopCase{"in_place", true, false},
                      StopCase{"in_place_then_no_date_compare", true, true},
                      StopCase{"new_target", false, false}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.what; });

}  // namespace
}  // namespace dorvalin::testing
