// A stored action number that names none of the ten actions (a settings file written by hand,
// or by another version) runs nothing: the run says so and ends with status 1, and the number
// stays in the store.

#include <gtest/gtest.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

TEST(UnknownAction, StoredNumberOutsideTheTenActionsRunsNothing) {
  struct Case {
    std::vector<std::string> args;
    int action;
  } cases[] = {
      {{"1", "--run", "--hide"}, 12},
      {{"1", "--preview", "--hide"}, 12},
      {{"1", "--run", "--hide"}, 10},
      {{"1", "--run", "--hide"}, -1},
      {{"--all", "--hide"}, 12},
      {{"--previewall", "--hide"}, 99},
  };
  for (const Case& c : cases) {
    const std::string what = c.args[0] + " " + c.args[1] + " " + std::to_string(c.action);
    const std::string source = MakeTempFolder("src"), target = MakeTempFolder("dst");
    const std::string other = MakeTempFolder("src"), otherTarget = MakeTempFolder("dst");
    WriteFile(source + "a.txt", "a");
    WriteFile(target + "old.txt", "a Refresh or a Sync would touch this");
    WriteFile(other + "b.txt", "b");
    WriteSettings({{source, target, "", "Odd", c.action}, {other, otherTarget, "", "Fine", 0}});
    const std::string before = ListTree(source) + ListTree(target);
    const ProgramResult result = RunProgram(c.args);
    ASSERT_FALSE(result.timedOut) << what;
    EXPECT_EQ(result.exitCode, 1) << what;
    EXPECT_EQ(result.err, "Error: unknown action " + std::to_string(c.action) + "\n") << what;
    EXPECT_EQ(ListTree(source) + ListTree(target), before) << what;
    const std::string log = ReadFile(LogPath());
    EXPECT_EQ(CountLines(log, "Error: "), 1) << what << "\n" << log;
    EXPECT_EQ(CountLines(log, "Action:  Odd"), 1) << what << "\n" << log;
    // A batch goes on with the next pair.
    const bool batch = c.args[0] == "--all";
    EXPECT_EQ(ReadFile(otherTarget + "b.txt"), batch ? "b" : "") << what;
    EXPECT_EQ(SettingsValue("MRU", "Action1"), std::to_string(c.action)) << what;
    EXPECT_EQ(SettingsValue("MRU", "Count"), "2") << what;
  }
}

// The word given with --run is what the user asked for, whatever number the store holds.
TEST(UnknownAction, ActionSwitchStillRunsThePair) {
  const std::string source = MakeTempFolder("src"), target = MakeTempFolder("dst");
  WriteFile(source + "a.txt", "a");
  WriteSettings({{source, target, "", "Odd", 12}});
  const ProgramResult result = RunProgram({"1", "--publish", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(target + "a.txt"), "a");
}

}  // namespace
}  // namespace dorvalin::testing
