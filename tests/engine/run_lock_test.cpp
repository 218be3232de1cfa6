// The run lock in the frame of a run, as a window meets it: a run refused while another holds
// the lock shows the message and leaves the window and the log as they were; the preview list
// shown after a preview may start a run of its own; a stop of the user is said before the summary,
// a stop the run made itself is not.

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/action_log.h"
#include "core/run_lock.h"
#include "engine/run_frame.h"
#include "support/recording_host.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {
namespace {

struct LockTest : ::testing::Test {
  void SetUp() override {
    t.job.source = MakeTempFolder("src");
    t.job.target = MakeTempFolder("dst");
    WriteFile(t.job.source + "a.txt", "abc");
  }
  TestEngine t;
};

TEST_F(LockTest, RunRefusedWhileAnotherHoldsTheLockChangesNothing) {
  WriteFile(t.engine.log.Path(), "the other run's log\n");
  // Another open of the lock file is another holder, as another process would be.
  RunLock other;
  int holder = 0;
  ASSERT_TRUE(other.Acquire(t.engine.log.Path(), &holder));
  for (const bool preview : {false, true}) {
    t.host.warnings.clear();
    t.Run(preview);
    ASSERT_EQ(t.host.warnings.size(), 1u);
    EXPECT_EQ(t.host.warnings[0], "Another Dorvalin run is in progress (process " +
                                      std::to_string(getpid()) + ").");
    EXPECT_TRUE(t.engine.state.Refused);
    EXPECT_TRUE(RunFailed(t.engine.state));
    EXPECT_TRUE(t.host.reports.empty());
    EXPECT_EQ(t.host.previewCreated, 0);
    EXPECT_TRUE(t.host.controlsEnabled);
    EXPECT_EQ(t.host.runCaption, "");
    EXPECT_EQ(t.Log(), "the other run's log\n");
    EXPECT_TRUE(RelativeEntries(t.job.target).empty());
  }
  other.Release();
  t.host.warnings.clear();
  t.Run();
  EXPECT_TRUE(t.host.warnings.empty());
  EXPECT_FALSE(t.engine.state.Refused);
  EXPECT_EQ(ReadFile(t.job.target + "a.txt"), "abc");
}

TEST_F(LockTest, PreviewListShownAfterAPreviewMayStartARun) {
  int heldWhileShown = -1;
  struct ListHost : RecordingHost {
    std::function<void()> onShow;
    void ShowPreviewList() override { onShow(); }
  };
  ListHost host;
  Engine engine(t.job, t.display, host);
  engine.log.SetPath(DefaultLogPath());
  host.onShow = [&] {
    RunLock probe;
    int holder = 0;
    heldWhileShown = probe.Acquire(engine.log.Path(), &holder) ? 0 : 1;
  };
  {
    const RunFrame frame(engine, /*preview=*/true);
    ASSERT_TRUE(frame.Started());
  }
  EXPECT_EQ(heldWhileShown, 0);
}

TEST_F(LockTest, StopOfTheUserIsSaidBeforeTheSummary) {
  {
    const RunFrame frame(t.engine, /*preview=*/false);
    ASSERT_TRUE(frame.Started());
    t.engine.stop.Request();
  }
  EXPECT_TRUE(t.engine.state.Stopped);
  EXPECT_TRUE(RunFailed(t.engine.state));
  const std::string log = t.Log();
  const size_t stopped = log.find("\nStopped.\n\nDone.  ");
  EXPECT_NE(stopped, std::string::npos) << log;

  // A stop the run made itself (a root that has gone) has its error line instead.
  {
    const RunFrame frame(t.engine, /*preview=*/false);
    ASSERT_TRUE(frame.Started());
    t.engine.stop.RequestForFailure();
  }
  EXPECT_FALSE(t.engine.state.Stopped);
  EXPECT_EQ(t.Log().find("Stopped."), std::string::npos) << t.Log();
  t.engine.stop.Clear();
}

TEST_F(LockTest, LogThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
  unlink(t.engine.log.Path().c_str());
  MakeFolder(t.engine.log.Path() + "/");
  t.Run();
  ASSERT_EQ(t.host.warnings.size(), 1u);
  EXPECT_EQ(t.host.warnings[0],
            "Error: the log cannot be written: " + t.engine.log.Path() + " (a folder)");
  EXPECT_TRUE(t.engine.state.LogFailed);
  EXPECT_EQ(ReadFile(t.job.target + "a.txt"), "abc");
  // Every report still reached the host.
  EXPECT_TRUE(t.HasLineStarting("Copied: "));
  EXPECT_TRUE(t.HasLineStarting("Done.  "));
}

}  // namespace
}  // namespace dorvalin::testing
