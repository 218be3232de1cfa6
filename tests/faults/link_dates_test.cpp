// The date options apply to links as to files, on the links' own modification times: a newer
// target link with other text is kept when "Do not update if the target file is newer" is on.

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kOld = 1600000000;
constexpr int64_t kNew = 1700000000;

std::string LinkText(const std::string& path) {
  char text[4096];
  const ssize_t n = readlink(path.c_str(), text, sizeof text);
  return n < 0 ? "<no link>" : std::string(text, size_t(n));
}

struct LinkDateCase {
  const char* what;
  int64_t targetTime;
  const char* option;
  bool replaced;
};

void PrintTo(const LinkDateCase& c, std::ostream* os) { *os << c.what; }

class LinkDatesTest : public ::testing::TestWithParam<LinkDateCase> {};

TEST_P(LinkDatesTest, TheTargetLinksOwnTimeDecides) {
  const LinkDateCase& c = GetParam();
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  ASSERT_EQ(symlink("source text", (src + "l").c_str()), 0);
  ASSERT_EQ(symlink("the target's own text", (dst + "l").c_str()), 0);
  SetTimes(src + "l", kOld + 1000, 0);
  SetTimes(dst + "l", c.targetTime, 0);
  const ProgramResult result = RunProgram({src, dst, "--publish", c.option, "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(LinkText(dst + "l"), c.replaced ? "source text" : "the target's own text");
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Updated: l"), c.replaced ? 1 : 0) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkDatesTest,
    ::testing::Values(LinkDateCase{"newer_target_with_newer_on", kNew, "--newer", false},
                      LinkDateCase{"older_target_with_newer_on", kOld, "--newer", true},
                      LinkDateCase{"newer_target_with_newer_off", kNew, "--nodatecheck", true}),
    [](const ::testing::TestParamInfo<LinkDateCase>& info) { return info.param.what; });

}  // namespace
}  // namespace dorvalin::testing
