// A printed preview ends with the totals of what it plans, counted over a known tree; the planned
// lines before it are the log's, in its order; --verbose gives each planned line its size.

#include <gtest/gtest.h>

#include "app/process_runner.h"
#include "core/path_helpers.h"

namespace dorvalin::testing {
namespace {

std::string Size(double bytes) { return FormatSize(bytes); }

class PlanTotalsTest : public ::testing::Test {
 protected:
  // Three new files (9,000 bytes), one changed (4,000), one up to date, one only in the target.
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    WriteFile(source + "new1.txt", std::string(1000, 'a'));
    WriteFile(source + "new2.txt", std::string(3000, 'b'));
    WriteFile(source + "sub/new3.txt", std::string(5000, 'c'));
    WriteFile(source + "same.txt", "same");
    WriteFile(target + "same.txt", "same");
    WriteFile(source + "changed.txt", std::string(4000, 'n'));
    WriteFile(target + "changed.txt", std::string(4000, 'o'));
    WriteFile(target + "extra.txt", "only in the target");
    for (const char* name : {"same.txt", "changed.txt"}) {
      SetMtime(source + name, 1700000000);
      SetMtime(target + name, std::string(name) == "same.txt" ? 1700000000 : 1600000000);
    }
  }

  std::string source, target;
};

TEST_F(PlanTotalsTest, TheLastLineCountsWhatThePreviewPlans) {
  const std::string tree = ListTree(source) + ListTree(target);
  const struct {
    const char* action;
    std::string totals;
  } cases[] = {
      {"--publish", "Planned: 3 copies (" + Size(9000) + "), 1 update (at most " + Size(4000) + ")."},
      {"--refresh", "Planned: 3 copies (" + Size(9000) + "), 1 update (at most " + Size(4000) +
                        "), 1 deletion."},
      {"--update", "Planned: 1 update (at most " + Size(4000) + ")."},
      {"--copy-replace", "Planned: 4 copies (" + Size(13000) + "), 1 deletion."},
      {"--move", "Planned: 5 moves."},
      // Both lists: the source's five files and its folder, and the target's three files.
      {"--delete", "Planned: 9 deletions."},
  };
  for (const auto& c : cases) {
    const ProgramResult result = RunProgram({source, target, c.action, "--preview", "--hide"});
    ASSERT_EQ(result.exitCode, 0) << c.action << result.err;
    // The planned lines are the log's, in its order and form; the totals come after them.
    EXPECT_EQ(result.out, ReadFile(LogPath()) + c.totals + "\n") << c.action;
  }
  EXPECT_EQ(ListTree(source) + ListTree(target), tree);  // a preview changes nothing
}

TEST_F(PlanTotalsTest, NothingToDoSaysSo) {
  const ProgramResult result =
      RunProgram({source + "same.txt", target + "same.txt", "--publish", "--preview", "--hide"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.out).back(), "Planned: nothing.") << result.out;
}

TEST_F(PlanTotalsTest, VerboseGivesEachPlannedLineItsSize) {
  const ProgramResult result =
      RunProgram({source, target, "--refresh", "--preview", "--hide", "--verbose"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  for (const std::string& expected :
       {"Copy: new1.txt (" + Size(1000) + ")", "Copy: new2.txt (" + Size(3000) + ")",
        "Copy: sub/new3.txt (" + Size(5000) + ")", "Update: changed.txt (" + Size(4000) + ")",
        "Delete: " + target + "extra.txt (" + Size(18) + ")"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << expected << "\n" << result.out;
  EXPECT_EQ(CountLines(result.out, "Copy: "), 3);
  EXPECT_EQ(lines.back().rfind("Planned: 3 copies", 0), 0u) << result.out;
}

}  // namespace
}  // namespace dorvalin::testing
