// Copies that fail are never reported as copies: a source that cannot be read, a target that
// cannot be written, and a write that fails part way (a file-size limit in a child process).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/job_model.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kOld = 1500000000;
constexpr int64_t kNew = 1600000000;

enum class Before { None, Longer, SameSizeMiddleChanged };

struct FailureCase {
  const char* what;
  bool unprivileged;        // run as "nobody": the fixtures stay root's
  uint64_t fileSizeLimit;   // writes past it fail; 0 for none
  bool sourceReadable;
  Before target;
  bool targetWritable;      // by whoever runs the copy
  const char* lines;        // the operation lines, each followed by "|"
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class CopierFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CopierFailure, IsReportedAndLeavesTheOldTarget) {
  const FailureCase& c = GetParam();
  if (!c.targetWritable && geteuid() != 0)
    GTEST_SKIP() << "needs root: the target must belong to another user than the copy's";
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  ASSERT_EQ(chmod(dst.c_str(), 0777), 0);
  const std::string source = SeededBytes(3 * kBlock, 1);
  WriteFile(src + "f", source);
  SetMtime(src + "f", kNew);
  if (!c.sourceReadable) {
    ASSERT_EQ(chmod((src + "f").c_str(), 0), 0);
  }
  std::string old;
  if (c.target == Before::Longer) old = SeededBytes(3 * kBlock + 100, 2);
  if (c.target == Before::SameSizeMiddleChanged) old = source, old[kBlock + 9] ^= 1;
  if (c.target != Before::None) {
    WriteFile(dst + "f", old);
    ASSERT_EQ(chmod((dst + "f").c_str(), c.targetWritable ? 0666 : 0644), 0);
    SetMtime(dst + "f", kOld);
  }
  const std::string seen = InChild(
      [&] {
        TestEngine t;
        t.job.source = src;
        t.job.target = dst;
        t.Run();
        return Joined(ActionLines(t)) + " copied=" + std::to_string(t.engine.state.CopiedCount) +
               " written=" + std::to_string(t.engine.state.WrittenBytes);
      },
      c.unprivileged, c.fileSizeLimit);
  EXPECT_EQ(seen, Expand(c.lines, src, dst) + " copied=0 written=0");
  if (c.target == Before::None) {
    EXPECT_FALSE(Exists(dst + "f"));
  } else {
    EXPECT_EQ(RelativeEntries(dst), std::vector<std::string>{"f"});
    EXPECT_TRUE(ReadFile(dst + "f") == old || c.target != Before::Longer);
    // No source time stamp: the next run looks at the file again.
    EXPECT_EQ(GetMtime(dst + "f"), kOld);
  }
}

constexpr const char* kFailed = "Copy Failed: {D}f\nFrom: {S}f|";

INSTANTIATE_TEST_SUITE_P(
    Cases, CopierFailure,
    ::testing::Values(
        FailureCase{"unreadable_source", true, 0, false, Before::None, true, kFailed},
        FailureCase{"unreadable_source_longer_target", true, 0, false, Before::Longer, true,
                    kFailed},
        FailureCase{"target_not_writable", true, 0, true, Before::SameSizeMiddleChanged, false,
                    kFailed},
        FailureCase{"write_fails_in_place", false, kBlock / 2, true,
                    Before::SameSizeMiddleChanged, true,
                    "Updated: f|Copy Failed: {D}f\nFrom: {S}f|"},
        FailureCase{"write_fails_new_target", false, kBlock + kBlock / 2, true, Before::None,
                    true, "Copied: f|Copy Failed: {D}f\nFrom: {S}f|"},
        FailureCase{"write_fails_after_set_aside", false, kBlock + kBlock / 2, true,
                    Before::Longer, true, "Updated: f|Copy Failed: {D}f\nFrom: {S}f|"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.what; });

// A target in a folder that can be read but not searched cannot be examined: it may be there,
// so it is neither taken for missing (Update would pass it over) nor created anew.
TEST(CopierFailure, TargetThatCannotBeExaminedIsAFailure) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the folder must belong to another user";
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "locked/f", "new");
  WriteFile(dst + "locked/f", "old");
  ASSERT_EQ(chmod((dst + "locked").c_str(), 0444), 0);
  for (const int action : {kPublish, kUpdate}) {
    const std::string seen = ActionLinesAsNobody(action, src, dst);
    EXPECT_EQ(seen, "Copy Failed: " + dst + "locked/f\nFrom: " + src + "locked/f|") << action;
  }
  ASSERT_EQ(chmod((dst + "locked").c_str(), 0755), 0);
  EXPECT_EQ(ReadFile(dst + "locked/f"), "old");
}

}  // namespace
}  // namespace dorvalin::testing
