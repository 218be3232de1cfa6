// Several instances at once, as a cron job beside a shell or an open window would start them:
// one run at a time per user, a second one refused before it writes anything, the first one's
// log left whole; a stopped run says so; and a signal ends a program that waits outside a run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include "app/process_runner.h"
#include "storage/pair_store.h"

namespace dorvalin::testing {
namespace {

// Starts a run that holds the run lock and then waits: with --verbose its standard output is a
// pipe that is full already, so it blocks on printing its start line, which the log has by then.
// Wait() reads the pipe and lets it go on.
bool StartHeldRun(RunningProgram& program, const std::vector<std::string>& args) {
  ProgramOptions options;
  options.stdoutPipeSize = size_t(sysconf(_SC_PAGESIZE));
  options.stdoutPrefill = std::string(options.stdoutPipeSize, '#');
  std::vector<std::string> line = args;
  line.push_back("--verbose");
  unlink(LogPath().c_str());
  return program.Start(line, options) && program.WaitForFileText(LogPath(), " - Started at ");
}

std::string InProgress(pid_t pid) {
  return "Another Dorvalin run is in progress (process " + std::to_string(pid) + ").\n";
}

int64_t NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class SeveralInstancesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    firstSource = MakeTempFolder("src");
    firstTarget = MakeTempFolder("dst");
    for (int i = 0; i < 5; ++i)
      WriteFile(firstSource + "f" + std::to_string(i) + ".txt", "first run " + std::to_string(i));
    secondSource = MakeTempFolder("src");
    secondTarget = MakeTempFolder("dst");
    WriteFile(secondSource + "other.txt", "second run");
    WriteSettings({{secondSource, secondTarget, "", "Stored pair", 0}});
  }

  std::string firstSource, firstTarget, secondSource, secondTarget;
};

TEST_F(SeveralInstancesTest, SecondRunIsRefusedWritesNothingAndLeavesTheFirstLogWhole) {
  RunningProgram first;
  ASSERT_TRUE(StartHeldRun(first, {firstSource, firstTarget, "--publish", "--run", "--hide"}))
      << ReadFile(LogPath());
  const std::string logBefore = ReadFile(LogPath());
  const std::string settingsBefore = ReadFile(SettingsPath());
  const std::vector<std::vector<std::string>> lines = {
      {secondSource, secondTarget, "--publish", "--run", "--hide"},
      {secondSource, secondTarget, "--publish", "--preview", "--hide"},
      {"1", "--run", "--hide", "--readonly"},  // an option that would be stored with the pair
      {"--all", "--hide"},
      {"--previewall", "--hide"},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line[line.size() - 2] + " " + line.back());
    const ProgramResult second = RunProgram(line);
    ASSERT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, InProgress(first.Pid()));
    EXPECT_EQ(second.out, "");
    EXPECT_TRUE(RelativeEntries(secondTarget).empty());
    EXPECT_EQ(ReadFile(LogPath()), logBefore);
    EXPECT_EQ(ReadFile(SettingsPath()), settingsBefore);
  }

  const ProgramResult result = first.Wait();
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Dorvalin "), 1) << log;
  EXPECT_EQ(CountLines(log, "Source: "), 1) << log;
  EXPECT_EQ(CountLines(log, "Source: " + firstSource), 1) << log;
  EXPECT_EQ(CountLines(log, "Copied: "), 5) << log;
  EXPECT_EQ(CountLines(log, "Done.  "), 1) << log;
  EXPECT_EQ(RelativeEntries(firstTarget).size(), 5u);

  // The lock went with the first run: the next one runs.
  const ProgramResult next = RunProgram({secondSource, secondTarget, "--publish", "--run", "--hide"});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(ReadFile(secondTarget + "other.txt"), "second run");
}

// A long run loaded the pair list at its start; meanwhile a window stores a pair and ticks a
// pair, and quick runs are refused. When the long run ends and stores its own pair, every pair
// is kept with its tick, and its log is its own, whole.
TEST_F(SeveralInstancesTest, LongRunOverlappedByOthersKeepsEveryPairAndItsLog) {
  WriteSettings({{secondSource, secondTarget, "", "Stored pair", 0, /*select=*/false}});
  RunningProgram first;
  ASSERT_TRUE(StartHeldRun(first, {firstSource, firstTarget, "--publish", "--run", "--hide"}));

  SettingsStore window(SettingsPath());
  PairList pairs = LoadList(window).pairs;
  PairEntry added;
  added.fields[kSourceField] = "/from/the/window/";
  added.fields[kTargetField] = "/to/";
  pairs.insert(pairs.begin(), added);
  ASSERT_TRUE(StorePairList(window, pairs));
  ASSERT_TRUE(SaveMruValue(window, "Select2", "True"));
  for (int i = 0; i < 3; ++i) {
    const ProgramResult quick = RunProgram({"2", "--run", "--hide"});
    EXPECT_EQ(quick.exitCode, 1);
    EXPECT_EQ(quick.err, InProgress(first.Pid()));
  }

  const ProgramResult result = first.Wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  SettingsStore check(SettingsPath());
  const PairList stored = LoadList(check).pairs;
  ASSERT_EQ(stored.size(), 3u) << ReadFile(SettingsPath());
  EXPECT_EQ(stored[0].Source(), firstSource);
  EXPECT_EQ(stored[1].Source(), "/from/the/window/");
  EXPECT_EQ(stored[2].Source(), secondSource);
  EXPECT_EQ(stored[2].fields[kDescriptionField], "Stored pair");
  EXPECT_TRUE(ReadSelected(check, 3));
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Dorvalin "), 1) << log;
  EXPECT_EQ(CountLines(log, "Source: "), 1) << log;
  EXPECT_EQ(CountLines(log, "Copied: "), 5) << log;
  EXPECT_EQ(CountLines(log, "Done.  "), 1) << log;
}

TEST_F(SeveralInstancesTest, KilledRunLeavesNoLockBehind) {
  RunningProgram first;
  ASSERT_TRUE(StartHeldRun(first, {firstSource, firstTarget, "--publish", "--run", "--hide"}));
  first.Signal(SIGKILL);
  EXPECT_EQ(first.Wait().signal, SIGKILL);
  const ProgramResult next = RunProgram({"1", "--run", "--hide"});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.err, "");
  EXPECT_EQ(ReadFile(secondTarget + "other.txt"), "second run");
}

// Ten runs started at once: each one either runs its pair whole or is refused without a trace.
TEST_F(SeveralInstancesTest, RunsStartedAtOnceEachRunWholeOrAreRefused) {
  constexpr int kRuns = 10;
  std::vector<std::string> sources, targets;
  std::vector<std::unique_ptr<RunningProgram>> programs;
  for (int i = 0; i < kRuns; ++i) {
    sources.push_back(MakeTempFolder("s"));
    targets.push_back(MakeTempFolder("d"));
    for (int f = 0; f < 20; ++f) WriteFile(sources[i] + std::to_string(f), std::to_string(i));
  }
  for (int i = 0; i < kRuns; ++i) {
    programs.push_back(std::make_unique<RunningProgram>());
    ASSERT_TRUE(programs[i]->Start({sources[i], targets[i], "--publish", "--run", "--hide"}));
  }
  int ran = 0;
  for (int i = 0; i < kRuns; ++i) {
    const ProgramResult result = programs[i]->Wait();
    ASSERT_FALSE(result.timedOut);
    if (result.exitCode == 0) {
      ++ran;
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(RelativeEntries(targets[i]).size(), 20u);
    } else {
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.err.rfind("Another Dorvalin run is in progress (process ", 0), 0u)
          << result.err;
      EXPECT_TRUE(RelativeEntries(targets[i]).empty());
    }
  }
  EXPECT_GE(ran, 1);
  // Every run that ran stored its pair beside the one stored before.
  EXPECT_EQ(SettingsValue("MRU", "Count"), std::to_string(1 + ran));
  // The log is one run's, whole.
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Dorvalin "), 1) << log;
  EXPECT_EQ(CountLines(log, "Copied: "), 20) << log;
  EXPECT_EQ(CountLines(log, "Done.  "), 1) << log;
}

// A run stopped by SIGTERM or SIGINT writes "Stopped." on a line of its own just before its
// summary, and exits 1, so cron tells it from a finished one.
TEST_F(SeveralInstancesTest, StoppedRunSaysSoAndExitsOne) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    const std::string target = MakeTempFolder("dst");
    RunningProgram program;
    ASSERT_TRUE(StartHeldRun(program, {firstSource, target, "--publish", "--run", "--hide"}));
    program.Signal(signal);
    const ProgramResult result = program.Wait();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = Lines(ReadFile(LogPath()));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4], "Stopped.");
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2].rfind("Done.  ", 0), 0u);
    EXPECT_EQ(CountLines(ReadFile(LogPath()), "Copied: "), 0);
    EXPECT_TRUE(RelativeEntries(target).empty());
  }
}

TEST_F(SeveralInstancesTest, RunThatEndsUnstoppedHasNoStoppedLine) {
  const ProgramResult result = RunProgram({"1", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(CountLines(ReadFile(LogPath()), "Stopped."), 0);
}

// Outside a run nothing needs stopping: a program that waits there ends at the signal at once.
// Here it waits for the settings lock that another instance holds, to store the option its
// command line gives the pair, before its run starts.
TEST_F(SeveralInstancesTest, SignalEndsAProgramWaitingOutsideARun) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    unlink(LogPath().c_str());
    struct HeldLock {
      int fd = open((SettingsPath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      ~HeldLock() { close(fd); }
    } lock;
    ASSERT_GE(lock.fd, 0);
    ASSERT_EQ(flock(lock.fd, LOCK_EX), 0);
    RunningProgram program;
    ASSERT_TRUE(program.Start({"1", "--run", "--hide", "--readonly"}));
    struct timespec pause = {0, 300 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    ASSERT_TRUE(program.Running());
    ASSERT_FALSE(Exists(LogPath()));  // its run has not started
    const int64_t start = NowMs();
    program.Signal(signal);
    const ProgramResult result = program.Wait();
    EXPECT_LT(NowMs() - start, 1000);
    EXPECT_EQ(result.signal, signal);
    EXPECT_TRUE(RelativeEntries(secondTarget).empty());
  }
}

}  // namespace
}  // namespace dorvalin::testing
