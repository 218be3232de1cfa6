// The copier's rules over real files: read-only targets, Update never creating files, the date
// options, a stop in the middle of a set-aside copy, and symbolic links in either tree (also for
// the shell copies and moves of Copy and Move).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/job_model.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kOld = 1500000000;
constexpr int64_t kMid = 1600000000;
constexpr int64_t kNew = 1700000000;

struct ReadOnlyCase {
  const char* what;
  bool option;  // the ReadOnly option
  bool preview;
  const char* line;
  bool written;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.what; }

class CopierReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(CopierReadOnly, TargetIsWrittenOnlyWithTheOption) {
  const ReadOnlyCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "f", "the new content");
  SetMtime(src + "f", kNew);
  WriteFile(dst + "f", "old");
  ASSERT_EQ(chmod((dst + "f").c_str(), 0444), 0);
  SetMtime(dst + "f", kOld);
  t.job.source = src;
  t.job.target = dst;
  t.job.readOnly = c.option;
  t.Run(c.preview);
  EXPECT_EQ(ActionLines(t), std::vector<std::string>{Expand(c.line, src, dst)});
  EXPECT_EQ(ReadFile(dst + "f"), c.written ? "the new content" : "old");
  EXPECT_EQ(ModeOf(dst + "f"), c.written ? 0644u : 0444u);
  EXPECT_EQ(GetMtime(dst + "f"), c.written ? kNew : kOld);
  EXPECT_EQ(t.engine.state.CopiedCount, c.written || c.preview ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopierReadOnly,
    ::testing::Values(
        ReadOnlyCase{"option_off", false, false, "Copy Failed: File is Read-Only: {D}f", false},
        ReadOnlyCase{"option_on", true, false, "Updated: f", true},
        ReadOnlyCase{"option_on_preview", true, true, "Update: f", false}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.what; });

TEST(Copier, UpdateNeverCreatesFilesOrFolders) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "old.txt", "changed");
  SetMtime(src + "old.txt", kNew);
  WriteFile(src + "new.txt", "new");
  WriteFile(src + "sub/new.txt", "new");
  WriteFile(dst + "old.txt", "old");
  SetMtime(dst + "old.txt", kOld);
  t.job.source = src;
  t.job.target = dst;
  t.job.action = kUpdate;
  t.Run();
  EXPECT_EQ(ActionLines(t), std::vector<std::string>{"Updated: old.txt"});
  EXPECT_EQ(RelativeEntries(dst), std::vector<std::string>{"old.txt"});
  EXPECT_EQ(ReadFile(dst + "old.txt"), "changed");
  EXPECT_EQ(t.engine.state.CopiedCount, 1);
}

struct DateCase {
  const char* what;
  bool noDateCompare;
  bool updateByDate;
  int64_t targetTime;  // the source's is kMid
  bool updated;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.what; }

class CopierDateOptions : public ::testing::TestWithParam<DateCase> {};

TEST_P(CopierDateOptions, DecideBeforeAnyBlockIsRead) {
  const DateCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "f", "source, longer than the target");
  SetMtime(src + "f", kMid);
  WriteFile(dst + "f", "target");
  SetMtime(dst + "f", c.targetTime);
  t.job.source = src;
  t.job.target = dst;
  t.job.noDateCompare = c.noDateCompare;
  t.job.updateByDate = c.updateByDate;
  t.Run();
  EXPECT_EQ(ReadFile(dst + "f"), c.updated ? "source, longer than the target" : "target");
  EXPECT_EQ(ActionLines(t).size(), c.updated ? 1u : 0u);
  EXPECT_EQ(t.engine.state.SkippedBytes, c.updated ? 0u : 30u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopierDateOptions,
    ::testing::Values(DateCase{"newer_target_without_options", false, false, kNew, true},
                      DateCase{"newer_target_kept_by_date", false, true, kNew, false},
                      DateCase{"older_target_updated_by_date", false, true, kOld, true},
                      DateCase{"no_date_compare_keeps_any_target", true, false, kOld, false},
                      DateCase{"both_set_no_date_compare_decides", true, true, kOld, false}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return info.param.what; });

TEST(Copier, StopInTheMiddleOfASetAsideCopyRestoresTheOldTarget) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "f", SeededBytes(3 * kBlock, 1));
  const std::string old = SeededBytes(3 * kBlock + 100, 2);
  WriteFile(dst + "f", old);
  ASSERT_EQ(chmod((dst + "f").c_str(), 0640), 0);
  SetMtime(dst + "f", kOld);
  t.job.source = src;
  t.job.target = dst;
  // The first progress yield of the file comes before its first block is written.
  t.host.onYield = [&] {
    if (t.display.CaptionText(Caption::lblCopying) == "Updating: f") t.engine.stop.Request();
  };
  t.Run();
  EXPECT_TRUE(ReadFile(dst + "f") == old);
  EXPECT_EQ(ModeOf(dst + "f"), 0640u);
  EXPECT_EQ(GetMtime(dst + "f"), kOld);
  EXPECT_EQ(RelativeEntries(dst), std::vector<std::string>{"f"});
  EXPECT_TRUE(TrashedNames().empty());
  // The file was not brought up to date, so it is not counted as copied.
  EXPECT_EQ(t.engine.state.CopiedCount, 0);
  EXPECT_EQ(t.engine.state.WrittenBytes, 0u);
  EXPECT_TRUE(t.HasLineStarting("Copy Failed: " + dst + "f"));
}

TEST(CopierLinks, SourceLinkIsCopiedAsALinkAndReplacedOnlyAsALink) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  ASSERT_EQ(symlink("../nowhere/file", (src + "ln").c_str()), 0);
  SetMtime(src + "ln", kMid);
  t.job.source = src;
  t.job.target = dst;
  t.Run();
  EXPECT_EQ(ActionLines(t), std::vector<std::string>{"Copied: ln"});
  EXPECT_EQ(ListTree(dst), ListTree(src));

  TestEngine again;
  again.job = t.job;
  again.Run();
  EXPECT_TRUE(ActionLines(again).empty());

  ASSERT_EQ(unlink((src + "ln").c_str()), 0);
  ASSERT_EQ(symlink("elsewhere", (src + "ln").c_str()), 0);
  TestEngine changed;
  changed.job = t.job;
  changed.Run();
  EXPECT_EQ(ActionLines(changed), std::vector<std::string>{"Updated: ln"});
  char text[64] = {};
  EXPECT_EQ(readlink((dst + "ln").c_str(), text, sizeof text - 1), 9);
  EXPECT_STREQ(text, "elsewhere");
}

struct LinkCase {
  const char* what;
  const char* link;       // where a link is made
  const char* pointsTo;   // what it points to in a folder outside both trees ("" the folder)
  const char* file;       // the source file (for Sync, the target-only file)
  int action;
  const char* line;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class CopierLinkInTheWay : public ::testing::TestWithParam<LinkCase> {};

TEST_P(CopierLinkInTheWay, NothingIsWrittenThroughIt) {
  const LinkCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  const std::string outside = MakeTempFolder("outside");
  WriteFile(outside + "victim", "precious");
  WriteFile(Expand(c.file, src, dst), "content");
  const std::string link = Expand(c.link, src, dst);
  MakeFolder(link.substr(0, link.rfind('/')));
  ASSERT_EQ(symlink((outside + c.pointsTo).c_str(), link.c_str()), 0);
  const std::string outsideBefore = ListTree(outside);
  t.job.source = src;
  t.job.target = dst;
  t.job.action = c.action;
  t.Run();
  EXPECT_EQ(ListTree(outside), outsideBefore);
  EXPECT_EQ(StatOf(link).st_mode & S_IFMT, unsigned(S_IFLNK));
  EXPECT_TRUE(t.HasLineStarting(Expand(c.line, src, dst))) << Joined(ActionLines(t));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopierLinkInTheWay,
    ::testing::Values(
        LinkCase{"target_folder_is_a_link", "{D}sub", "", "{S}sub/f", kPublish,
                 "Copy Failed: {D}sub/f"},
        LinkCase{"copy_into_a_linked_target_folder", "{D}sub", "", "{S}sub/f", kCopy,
                 "Copy Failed: {D}sub/f"},
        LinkCase{"move_into_a_linked_target_folder", "{D}sub", "", "{S}sub/f", kMove,
                 "Move Failed: {S}sub/f"},
        LinkCase{"target_file_is_a_link", "{D}victim", "victim", "{S}victim", kPublish,
                 "Copy Failed: {D}victim"},
        LinkCase{"source_folder_is_a_link_in_sync", "{S}sub", "", "{D}sub/f", kSync,
                 "Copy Failed: {S}sub/f"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.what; });

}  // namespace
}  // namespace dorvalin::testing
