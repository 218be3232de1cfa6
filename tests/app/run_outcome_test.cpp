// What a run without a window tells its caller: the exit status, the summary line on standard
// output, error, failure and refusal lines on standard error, every line with --verbose; and a
// SIGTERM that stops a run in the middle of a file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

class RunOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    WriteFile(source + "fine.txt", "copied without trouble");
    WriteFile(source + "locked.txt", "new content");
    WriteFile(target + "locked.txt", "old");
    SetMtime(target + "locked.txt", 1000000000);
    chmod((target + "locked.txt").c_str(), 0444);
  }

  std::string source, target;
};

TEST_F(RunOutcomeTest, RefusalLineGivesExitStatusOneAndGoesToStandardError) {
  const ProgramResult result = RunProgram({source, target, "--publish", "--run", "--hide"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Copy Failed: File is Read-Only: " + target + "locked.txt\n");
  // Standard output holds the summary line alone.
  ASSERT_EQ(Lines(result.out).size(), 1u) << result.out;
  EXPECT_EQ(result.out.rfind("Done.  22 bytes written in 1 File, 0 Files deleted. ", 0), 0u)
      << result.out;
  EXPECT_EQ(ReadFile(target + "fine.txt"), "copied without trouble");
  EXPECT_EQ(ReadFile(target + "locked.txt"), "old");
  EXPECT_NE(ReadFile(LogPath()).find("Copy Failed: File is Read-Only: "), std::string::npos);
}

TEST_F(RunOutcomeTest, ReadOnlySwitchLetsTheRunReplaceTheFile) {
  const ProgramResult result =
      RunProgram({source, target, "--publish", "--readonly", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(target + "locked.txt"), "new content");
  EXPECT_EQ(Lower(SettingsValue("MRU", "ReadOnly1")), "1");
}

TEST_F(RunOutcomeTest, ErrorLineIsPrintedOnceOnStandardError) {
  const ProgramResult result = RunProgram({source, source, "--publish", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 1);
  ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
  EXPECT_EQ(result.err.rfind("Error: ", 0), 0u) << result.err;
  EXPECT_EQ(CountLines(result.out, "Done."), 1) << result.out;
}

TEST_F(RunOutcomeTest, CleanRunExitsZeroWithTheSummaryAlone) {
  chmod((target + "locked.txt").c_str(), 0644);
  const ProgramResult result = RunProgram({source, target, "--publish", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  ASSERT_EQ(Lines(result.out).size(), 1u) << result.out;
  EXPECT_EQ(result.out.rfind("Done.  33 bytes written in 2 Files", 0), 0u) << result.out;
}

TEST_F(RunOutcomeTest, VerbosePrintsEveryReportLine) {
  for (const char* mode : {"--preview", "--run"}) {
    const ProgramResult result =
        RunProgram({source, target, "--publish", mode, "--hide", "--verbose"});
    EXPECT_EQ(result.exitCode, 1) << mode;
    // Standard output carries the log's lines in the log's order; refusals also go to stderr. A
    // preview's planned line has its file's size after it, and the totals end the output.
    std::string expected = ReadFile(LogPath());
    if (std::string(mode) == "--preview") {
      const size_t at = expected.find("Copy: fine.txt\n");
      ASSERT_NE(at, std::string::npos) << expected;
      expected.insert(at + 14, " (22 bytes)");
      expected += "Planned: 1 copy (22 bytes).\n";
    }
    EXPECT_EQ(result.out, expected) << mode;
    EXPECT_EQ(CountLines(result.out, "Action: Publish "), 1) << mode;
    EXPECT_EQ(CountLines(result.out, "Copy Failed: File is Read-Only: "), 1) << mode;
    EXPECT_EQ(CountLines(result.out, "Done."), 1) << mode;
    EXPECT_EQ(result.err, "Copy Failed: File is Read-Only: " + target + "locked.txt\n") << mode;
  }
}

TEST_F(RunOutcomeTest, RefusedDeletionGoesToStandardError) {
  chmod((target + "locked.txt").c_str(), 0644);
  WriteFile(target + "extra.txt", "only in the target");
  chmod((target + "extra.txt").c_str(), 0444);
  const ProgramResult result = RunProgram({source, target, "--refresh", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "NOT Deleted: File is Read-Only: " + target + "extra.txt\n");
  EXPECT_EQ(ReadFile(target + "extra.txt"), "only in the target");
  ASSERT_EQ(Lines(result.out).size(), 1u) << result.out;
}

// A reader that stops reading (`| head`) must not kill the run half way.
TEST_F(RunOutcomeTest, ClosedStandardOutputDoesNotEndTheRun) {
  chmod((target + "locked.txt").c_str(), 0644);
  ProgramOptions options;
  options.closeStdout = true;
  const ProgramResult result =
      RunProgram({source, target, "--publish", "--run", "--hide", "--verbose"}, options);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(target + "fine.txt"), "copied without trouble");
  EXPECT_EQ(ReadFile(target + "locked.txt"), "new content");
  EXPECT_EQ(CountLines(ReadFile(LogPath()), "Done."), 1);
}

// SIGTERM and SIGINT act as Stop: the run ends at its next check, puts back the target it had set aside
// and still writes its summary. To stop it in the middle of a file without racing the copy, the
// program's standard output (with --verbose) is made to fill up exactly at the copier's
// "Updated: " line, which is written before the first block of the file: the program waits
// there until the signal has arrived and the test reads the output.
void StopInTheMiddleOfAFile(int signal) {
  const std::string source = MakeTempFolder("src"), target = MakeTempFolder("dst");
  const std::string name = std::string(200, 'b') + ".bin";
  const size_t block = 4 << 20;
  WriteFile(source + name, std::string(2 * block + 1000, 'n'));
  // A longer target is set aside while the shorter source is written in its place.
  WriteFile(target + name, std::string(3 * block, 'o'));
  SetMtime(target + name, 1000000000);
  const std::string before = ListTree(target);

  const std::string description = "Stop test";
  WriteSettings({{source, target, "", description, 0}});
  // What the program prints before the "Updated: " line: the start line (its title and date
  // are at most 60 bytes), then the pair header.
  const std::string header = "\nAction: Publish " + description + "\nSource: " + source +
                             "\nTarget: " + target + "\n";
  const size_t room = header.size() + std::string(" - Started at \n\n").size() + 60;
  const size_t updated = std::string("Updated: \n").size() + name.size();
  ASSERT_GT(updated, room - header.size());  // the line cannot fit in what is left
  ProgramOptions options;
  options.stdoutPipeSize = size_t(sysconf(_SC_PAGESIZE));
  options.stdoutPrefill = std::string(options.stdoutPipeSize - room, '#');

  RunningProgram program;
  ASSERT_TRUE(program.Start({"1", "--run", "--hide", "--verbose"}, options));
  ASSERT_TRUE(program.WaitForFileText(LogPath(), "Updated: " + name))
      << ReadFile(LogPath());
  program.Signal(signal);
  const ProgramResult result = program.Wait();
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  // The log had said "Updated: " for a file that was not: it is reported as a failed copy.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err.rfind("Copy Failed: " + target + name + "\n", 0), 0u) << result.err;

  // The old content is back, whole, with its times; nothing is left beside it.
  EXPECT_EQ(ListTree(target), before);
  EXPECT_EQ(RelativeEntries(target), std::vector<std::string>{name});
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Done."), 1) << log;
  EXPECT_EQ(CountLines(log, "Copy Failed: "), 1) << log;
  // The summary is the log's last line.
  const size_t done = log.rfind("\nDone.");
  ASSERT_NE(done, std::string::npos) << log;
  EXPECT_EQ(log.find('\n', done + 1), log.size() - 2) << log;
  const std::string out = result.out.substr(options.stdoutPrefill.size());
  EXPECT_EQ(CountLines(out, "Updated: " + name), 1) << out;
  EXPECT_EQ(CountLines(out, "Done."), 1) << out;
}

TEST(StopSignalTest, TermOrIntDuringACopyRestoresTheSetAsideTargetAndWritesTheSummary) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    unlink(LogPath().c_str());
    StopInTheMiddleOfAFile(signal);
  }
}

}  // namespace
}  // namespace dorvalin::testing
