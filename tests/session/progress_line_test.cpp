// The status line's text: its figures, and how it fits a terminal's width.

#include "session/progress_line.h"

#include <gtest/gtest.h>

#include "core/path_helpers.h"

namespace dorvalin {
namespace {

OverallProgress Figures(uint64_t done, uint64_t total, int64_t elapsedMs) {
  OverallProgress f;
  f.phase = "Copying";
  f.doneBytes = done;
  f.totalBytes = total;
  f.doneItems = 3;
  f.totalItems = 1200;
  f.startMs = 1000;
  f.nowMs = 1000 + elapsedMs;
  f.currentFile = "photos/2024/summer.jpg";
  return f;
}

TEST(ProgressLine, ShowsEveryFigureInOrder) {
  const OverallProgress f = Figures(50 << 20, 200 << 20, 10000);  // 5 MiB/s
  EXPECT_EQ(ProgressLineText(f, 200),
            "Copying 25% " + FormatSize(50 << 20) + "/" + FormatSize(200 << 20) + " " +
                FormatSize(5 << 20) + "/s 0:30 left 3/" + FormatGrouped(1200) +
                "  photos/2024/summer.jpg");
}

TEST(ProgressLine, TimeLeftAndPercentFromTheFigures) {
  struct Case {
    uint64_t done, total;
    int64_t elapsedMs;
    int percent;
    const char* left;
  } cases[] = {
      {0, 100, 10000, 0, "--:--"},               // nothing moved yet
      {50, 100, 100, 50, "--:--"},               // too early to tell a speed
      {1, 3601, 1000, 0, "1:00:00"},             // hours
      {99, 100, 99000, 99, "0:01"},              // rounded up, never 0:00 before the end
      {100, 100, 5000, 100, "0:00"},
      {150, 100, 5000, 100, "0:00"},             // a file that grew since the scan
  };
  for (const Case& c : cases) {
    const OverallProgress f = Figures(c.done, c.total, c.elapsedMs);
    EXPECT_EQ(OverallPercent(f), c.percent) << c.done << " of " << c.total;
    EXPECT_EQ(OverallTimeLeft(f), c.left) << c.done << " of " << c.total;
  }
  OverallProgress noBytes = Figures(0, 0, 1000);  // only empty files and folders: items count
  noBytes.doneItems = 300;
  EXPECT_EQ(OverallPercent(noBytes), 25);
}

TEST(ProgressLine, FitsTheWidthKeepingTheEndOfTheName) {
  OverallProgress f = Figures(1, 2, 1000);
  f.currentFile = "a/very/long/folder/name/that/goes/on/and/on/the-file-itself.txt";
  const std::string full = ProgressLineText(f, 1000);
  for (size_t width : {size_t(20), size_t(60), size_t(80), full.size() - 1}) {
    const std::string text = ProgressLineText(f, width);
    EXPECT_LE(TextWidth(text), width) << text;
    if (width >= 80) EXPECT_NE(text.find("the-file-itself.txt"), std::string::npos) << text;
  }
  EXPECT_EQ(ProgressLineText(f, full.size()), full);
  EXPECT_EQ(ProgressLineText(f, 7), "Copying");
}

// A name is shown as report lines show it: it cannot break the line or move the cursor, and a
// cut never falls inside a character.
TEST(ProgressLine, EscapesTheNameAndCutsWholeCharacters) {
  OverallProgress f = Figures(1, 2, 1000);
  f.currentFile = "x\rTarget: /\n\xff-\xc3\xa9\xc3\xa9\xc3\xa9.txt";
  const std::string text = ProgressLineText(f, 1000);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("x\\rTarget: /\\n\\xFF-"), std::string::npos) << text;
  OverallProgress unnamed = f;
  unnamed.currentFile.clear();
  // Room for "..." and the last five characters, the first of them two bytes long.
  const std::string cut = ProgressLineText(f, TextWidth(ProgressLineText(unnamed, 1000)) + 2 + 8);
  EXPECT_EQ(cut.substr(cut.size() - 9), "...\xc3\xa9.txt") << cut;
}

TEST(ProgressLine, ScanningShowsThePhaseAlone) {
  OverallProgress f;
  f.phase = "Scanning";
  EXPECT_EQ(ProgressLineText(f, 80), "Scanning");
}

}  // namespace
}  // namespace dorvalin
