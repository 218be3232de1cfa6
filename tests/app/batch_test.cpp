// Batches of stored pairs run by the real program without a window: --all, --runall,
// --previewall with --hide, and --help winning over everything else on the line.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

class BatchTest : public ::testing::Test {
 protected:
  // Three pairs, each with a one-file source and an empty target; the second is not ticked.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      sources[i] = MakeTempFolder("src");
      targets[i] = MakeTempFolder("dst");
      WriteFile(sources[i] + "file" + n + ".txt", "content " + n);
      pairs.push_back({sources[i], targets[i], "", "Pair " + n, 0, i != 1});
    }
    WriteSettings(pairs);
  }

  bool Copied(int i) const {
    const std::string n = std::to_string(i + 1);
    return ReadFile(targets[i] + "file" + n + ".txt") == "content " + n;
  }

  std::string sources[3], targets[3];
  std::vector<StoredPair> pairs;
};

TEST_F(BatchTest, AllRunsExactlyTheTickedPairsAsOneRun) {
  const ProgramResult result = RunProgram({"--all", "--hide"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Copied(0));
  EXPECT_FALSE(Copied(1));
  EXPECT_TRUE(RelativeEntries(targets[1]).empty());
  EXPECT_TRUE(Copied(2));

  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Dorvalin "), 1) << log;
  EXPECT_NE(log.find(" - Started at "), std::string::npos) << log;
  EXPECT_EQ(CountLines(log, "Action: "), 2) << log;
  EXPECT_EQ(CountLines(log, "Action: Publish Pair 1"), 1) << log;
  EXPECT_EQ(CountLines(log, "Action: Publish Pair 3"), 1) << log;
  EXPECT_EQ(CountLines(log, "Done."), 1) << log;
  EXPECT_NE(log.find("Done.  18 bytes written in 2 Files"), std::string::npos) << log;
  // The console prints the summary, and nothing went wrong.
  EXPECT_EQ(CountLines(result.out, "Done."), 1) << result.out;
  EXPECT_EQ(result.err, "");
}

TEST_F(BatchTest, RunAllRunsEveryPairWhateverItsTick) {
  const ProgramResult result = RunProgram({"--RunAll", "--hide"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Copied(i)) << i;
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Action: "), 3) << log;
  EXPECT_EQ(CountLines(log, "Done."), 1) << log;
  // The ticks are the user's and stay as they were.
  EXPECT_EQ(Lower(SettingsValue("MRU", "Select2")), "false");
}

TEST_F(BatchTest, HiddenPreviewChangesNothingAndPrintsThePlannedLines) {
  // Something to update and something to delete in the third pair too.
  WriteFile(targets[2] + "file3.txt", "old");
  SetMtime(targets[2] + "file3.txt", 1000000000);
  pairs[2].action = 3;  // Refresh
  WriteSettings(pairs);
  std::string before[3];
  WriteFile(targets[2] + "extra.txt", "only in the target");
  for (int i = 0; i < 3; ++i) before[i] = ListTree(sources[i]) + ListTree(targets[i]);

  const ProgramResult result = RunProgram({"--previewall", "--hide"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ListTree(sources[i]) + ListTree(targets[i]), before[i]);

  const std::vector<std::string> out = Lines(result.out);
  auto printed = [&](const std::string& line) {
    return std::find(out.begin(), out.end(), line) != out.end();
  };
  EXPECT_TRUE(printed("Copy: file1.txt")) << result.out;
  EXPECT_FALSE(printed("Copy: file2.txt")) << result.out;  // not ticked
  EXPECT_TRUE(printed("Update: file3.txt")) << result.out;
  EXPECT_TRUE(printed("Delete: " + targets[2] + "extra.txt")) << result.out;
  EXPECT_TRUE(printed("Source: " + sources[0])) << result.out;
  EXPECT_TRUE(printed("Target: " + targets[2])) << result.out;
  EXPECT_EQ(CountLines(result.out, "Copied: "), 0) << result.out;
  EXPECT_EQ(CountLines(ReadFile(LogPath()), "Copy: "), 1);
}

// --help (also -h, -?) prints the help and ends, whatever else the line holds: nothing runs,
// nothing is written, not even for a line that would otherwise be refused.
TEST_F(BatchTest, HelpWinsOverEverythingElse) {
  const std::string settings = ReadFile(SettingsPath());
  const std::vector<std::vector<std::string>> lines = {
      {"--help", "--all"},      {"--all", "-h", "--hide"},   {"-?", "--runall"},
      {"--HELP", "--bogus"},    {"a", "b", "c", "d", "-h"},  {"--frob", "--help"},
      {"1", "--run", "--help"},
  };
  for (const auto& line : lines) {
    const ProgramResult result = RunProgram(line);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << line[0] << " " << line[1] << ": " << result.err;
    EXPECT_EQ(result.out.rfind("dorvalin [Source] [parameters]\n", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
  }
  const ProgramResult result = RunProgram({"--help"});
  const std::vector<std::string> help = Lines(result.out);
  ASSERT_GE(help.size(), 14u);
  EXPECT_EQ(help[1], "Dorvalin - Command Line Parameters");
  EXPECT_EQ(help[2], "");
  const char* const actions[] = {"Publish", "Update",       "Sync",   "Refresh",
                                 "Copy",    "Copy-Replace", "Move",   "Move-Replace",
                                 "Rename",  "Delete"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(help[size_t(3 + i)], std::string("--") + actions[i]);
  EXPECT_EQ(help[13], "--All - Process all selected pairs");
  EXPECT_NE(result.out.find("\n--Run - "), std::string::npos);
  EXPECT_NE(result.out.find("\n--Preview - "), std::string::npos);
  EXPECT_NE(result.out.find("\n--Verbose - "), std::string::npos);

  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Copied(i));
  EXPECT_FALSE(Exists(LogPath()));
  EXPECT_EQ(ReadFile(SettingsPath()), settings);
}

TEST_F(BatchTest, AllWithNoTickedPairStillStartsAndFinishesTheRun) {
  for (StoredPair& pair : pairs) pair.select = false;
  WriteSettings(pairs);
  const ProgramResult result = RunProgram({"--all", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Copied(i));
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Action: "), 0) << log;
  EXPECT_EQ(CountLines(log, "Done.  0 bytes written in 0 Files"), 1) << log;
}

}  // namespace
}  // namespace dorvalin::testing
