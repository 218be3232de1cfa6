// The log as the log viewer lists it: its lines, the last pair's folders, and which lines are
// operations (the only ones with a check box).

#include "session/log_listing.h"

#include <gtest/gtest.h>

namespace dorvalin {
namespace {

TEST(IsOperationLine, OnlyTheLinesAPreviewWouldTick) {
  const struct {
    const char* line;
    bool operation;
  } cases[] = {
      {"Copied: a.txt", true},
      {"Updated: sub/b.txt", true},
      {"Deleted: old/", true},
      {"Moved: c.txt", true},
      {"Renamed: d.txt", true},
      {"Copied: name: with a colon.txt", true},
      {"From: a.txt", false},
      {"To: e.txt", false},
      {"Newer: f.txt", false},
      {"Than: f.txt", false},
      {"Source: /home/sam/Photos/", false},
      {"Target: /media/sam/Backup/", false},
      {"Exclude: *.tmp", false},
      {"Action: Publish Publish Photos", false},
      {"Copy Failed: g.txt", false},
      {"Copy Failed: File is Read-Only: g.txt", false},
      {"NOT Deleted: File is Read-Only: h.txt", false},
      {"Error: /x does not exist.", false},
      {"Dorvalin 1.0 - Started at 2026-12-24 06:00:00", false},
      {"Done.  1.5KB written in 5 Files, 0 Files deleted. 2026-12-24 06:00:01", false},
      {"Stopped.", false},
      {"", false},
      {" Copied: indented", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOperationLine(c.line), c.operation) << c.line;
}

TEST(ReadLogListing, GivesOperationsACheckBoxAndTicksNone) {
  const LogListing listing = ReadLogListing(
      "Dorvalin 1.0 - Started at today\n\nAction: Publish x\nSource: /s/\nTarget: /t/\n\n"
      "Copied: a\nFrom: b\n\nDone.  1 bytes written in 1 File, 0 Files deleted. today");
  ASSERT_EQ(listing.lines.size(), 10u);
  for (size_t i = 0; i < listing.lines.size(); ++i) {
    EXPECT_FALSE(listing.lines[i].ticked);
    EXPECT_EQ(listing.lines[i].checkable, i == 6) << listing.lines[i].piece.prefix;
  }
  EXPECT_EQ(listing.sourcePath, "/s/");
  EXPECT_EQ(listing.targetPath, "/t/");
}

}  // namespace
}  // namespace dorvalin
