// The frame of a run: start and summary lines, verbs, the summary caption, and the preview list.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/engine.h"
#include "core/report_line.h"
#include "engine/run_frame.h"
#include "engine/sync_driver.h"
#include "support/recording_host.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct CaptionCase {
  const char* what;
  int files;         // source files to publish
  int targetOnly;    // files only in the target (removed by Refresh)
  int action;
  const char* caption;
  CaptionColour colour;
  const char* written;  // the counters as the run leaves them, however fast it went
  const char* deleted;
};

class SummaryCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(SummaryCaption, ShowsWhatTheRunDid) {
  const CaptionCase& c = GetParam();
  TestEngine t;
  std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  for (int i = 0; i < c.files; ++i) WriteFile(src + "f" + std::to_string(i), "data");
  for (int i = 0; i < c.targetOnly; ++i) WriteFile(dst + "old" + std::to_string(i), "x");
  if (c.files == 0 && c.targetOnly > 0) WriteFile(src + "keep", "k"), WriteFile(dst + "keep", "k");
  if (c.files == 0) SetMtime(src + "keep", 1000), SetMtime(dst + "keep", 1000);
  t.job.source = src;
  t.job.target = dst;
  t.job.action = c.action;
  t.Run();
  EXPECT_EQ(t.display.CaptionText(Caption::lblCopying), c.caption) << c.what;
  EXPECT_EQ(t.display.colours[Caption::lblCopying], c.colour) << c.what;
  EXPECT_EQ(t.display.CaptionText(Caption::lblWrite), c.written) << c.what;
  EXPECT_EQ(t.display.CaptionText(Caption::lblDelete), c.deleted) << c.what;
  EXPECT_EQ(t.host.runCaption, "Run >");
  EXPECT_TRUE(t.host.controlsEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SummaryCaption,
    ::testing::Values(
        CaptionCase{"copied and deleted", 5, 2, kRefresh, "5 Files Copied, 2 Files Removed",
                    CaptionColour::Link, "20 bytes  5 Files", "2 Files"},
        CaptionCase{"one file", 1, 0, kPublish, "1 File Copied", CaptionColour::Link,
                    "4 bytes  1 File", ""},
        CaptionCase{"only deleted", 0, 3, kRefresh, "3 Files Removed", CaptionColour::Link,
                    "", "3 Files"},
        CaptionCase{"nothing", 0, 0, kPublish, "View Log - 0 Copied/Removed",
                    CaptionColour::Grey, "", ""}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) if (c == ' ') c = '_';
      return name;
    });

TEST(RunFrame, PreviewThatFindsNothingStillFramesTheLogAndShowsTheList) {
  TestEngine t;
  std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  t.job.source = src;
  t.job.target = dst;
  t.Run(/*preview=*/true);
  const std::string log = t.Log();
  EXPECT_EQ(log.rfind("Dorvalin 1.0 - Started at ", 0), 0u) << log;
  EXPECT_NE(log.find("\nAction: Publish \nSource: " + src + "\nTarget: " + dst + "\n\n"),
            std::string::npos) << log;
  EXPECT_NE(log.find("\nDone.  0 bytes written in 0 Files, 0 Files deleted. "), std::string::npos);
  EXPECT_EQ(t.host.previewCreated, 1);
  EXPECT_EQ(t.host.previewShown, 1);
  // The start line brings one empty entry after it; header and summary one before and after.
  ASSERT_GE(t.host.preview.size(), 2u);
  EXPECT_EQ(t.host.preview[1].text, "");
  EXPECT_EQ(t.host.preview[2].text, "");
  EXPECT_EQ(t.host.preview.back().text, "");
}

TEST(RunFrame, BatchOfThreePairsHasOneStartThreeHeadersOneSummary) {
  TestEngine t;
  {
    const RunFrame frame(t.engine, /*preview=*/false);
    ASSERT_TRUE(frame.Started());
    for (int i = 0; i < 3; ++i) {
      std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
      WriteFile(src + "a.txt", "abc");
      t.job.source = src;
      t.job.target = dst;
      DoSyncFiles(t.engine);
    }
  }
  const std::string log = t.Log();
  EXPECT_EQ(Count(log, " - Started at "), 1u);
  EXPECT_EQ(Count(log, "\nAction: Publish"), 3u);
  EXPECT_EQ(Count(log, "\nDone.  "), 1u);
  EXPECT_EQ(t.engine.state.CopiedCount, 3);
  EXPECT_EQ(t.display.CaptionText(Caption::lblCopying), "3 Files Copied");
}

// Several pairs in one run: the skipped count goes on from pair to pair as the written one does,
// each pair's own entries less its own copies, never below zero.
TEST(RunFrame, BatchCountsEachPairsSkippedEntriesAgainstItsOwnCopies) {
  // `files` new files, and `same` that the target already holds alike (skipped).
  const auto publish = [](TestEngine& t, int files, int same) {
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    for (int i = 0; i < files; ++i) WriteFile(src + "f" + std::to_string(i) + ".txt", "abc");
    for (int i = 0; i < same; ++i)
      for (const std::string& root : {src, dst}) {
        SetMtime(WriteFile(root + "s" + std::to_string(i) + ".txt", "same"), 1'600'000'000);
      }
    t.job.source = src;
    t.job.target = dst;
    DoSyncFiles(t.engine);
  };
  const int pairs[][2] = {{3, 0}, {1, 2}, {2, 0}};
  int alone = 0;  // the sum of each pair's count in a run of its own
  for (const auto& [files, same] : pairs) {
    TestEngine t;
    const RunFrame frame(t.engine, /*preview=*/false);
    publish(t, files, same);
    alone += t.engine.state.SkippedCount;
  }
  ASSERT_GE(alone, 2);
  TestEngine t;
  {
    const RunFrame frame(t.engine, /*preview=*/false);
    for (const auto& [files, same] : pairs) {
      publish(t, files, same);
      EXPECT_GE(t.engine.state.SkippedCount, 0) << "after the pair of " << files << " files";
    }
  }
  EXPECT_EQ(t.engine.state.CopiedCount, 6);
  EXPECT_EQ(t.engine.state.SkippedCount, alone);
  EXPECT_EQ(t.display.CaptionText(Caption::lblSkip),
            "8 bytes  " + std::to_string(alone) + " Files");
}

// A stop ends the run it was asked in, and only that one: the next run starts clear, as does
// one started after a stop asked between runs (Esc in an idle window, a late signal).
TEST(RunFrame, StopEndsItsOwnRunAndTheNextStartsClear) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  for (const char* name : {"a", "b", "c"}) WriteFile(src + name, name);
  t.job.source = src;
  t.job.target = dst;
  t.host.onYield = [&] { t.engine.stop.Request(); };
  t.Run();
  EXPECT_TRUE(t.engine.stop.Requested());
  EXPECT_LT(RelativeEntries(dst).size(), 3u);
  t.host.onYield = nullptr;
  t.Run();
  EXPECT_FALSE(t.engine.stop.Requested());
  EXPECT_EQ(RelativeEntries(dst), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(&t.engine.stop, &ProgramStopRequest()) << "one flag for the program";
}

// Read-only, and private like every log: its owner may read it, nobody else.
TEST(RunFrame, ReadOnlyLogIsStillWrittenAndStaysReadOnly) {
  for (const int keepLogs : {10, 0}) {  // a new log after the old one, or the old one rewritten
    TestEngine t;
    t.engine.settings.keepLogs = keepLogs;
    WriteFile(t.engine.log.Path(), "old run\n");
    ASSERT_EQ(chmod(t.engine.log.Path().c_str(), 0444), 0);
    t.job.source = MakeTempFolder("src");
    t.job.target = MakeTempFolder("dst");
    t.Run();
    EXPECT_EQ(t.Log().find("old run"), std::string::npos);
    EXPECT_NE(t.Log().find("Done.  "), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(t.engine.log.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0400u) << keepLogs;
  }
}

TEST(RunFrame, CheckedReportTicksOnlyItsFirstPreviewEntry) {
  TestEngine t;
  std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "new.txt", "n");
  t.job.source = src;
  t.job.target = dst;
  t.job.action = kCopy;
  t.Run(true);
  std::vector<PreviewEntry> copy;
  for (const PreviewEntry& e : t.host.preview)
    if (e.text.rfind("Copy: ", 0) == 0 || e.text.rfind("From: ", 0) == 0) copy.push_back(e);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[0].text, "Copy: " + dst + "new.txt");
  EXPECT_TRUE(copy[0].ticked);
  EXPECT_EQ(copy[1].text, "From: " + src + "new.txt");
  EXPECT_FALSE(copy[1].ticked);
}

TEST(ReportLine, EscapedPathsRoundTripAndNeverBreakALine) {
  const std::string names[] = {"plain", "with\nTarget: /home/u/", "cr\rhere", "back\\slash",
                               std::string("bad\xff\xfe", 5), "caf\xc3\xa9", "\\x41"};
  for (const std::string& name : names) {
    std::string escaped = EscapePath(name);
    EXPECT_EQ(escaped.find('\n'), std::string::npos) << name;
    EXPECT_EQ(escaped.find('\r'), std::string::npos) << name;
    EXPECT_EQ(UnescapePath(escaped), name) << escaped;
  }
  EXPECT_EQ(EscapePath("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(EscapePath(std::string("a\xff", 2)), "a\\xFF");
}

}  // namespace
}  // namespace dorvalin::testing
