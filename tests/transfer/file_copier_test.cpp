// The block-differential copier over real files: the block cases, the set-aside of a longer
// target, the pre-checks from names, times and sizes, the read-only rules and the report lines.

#include "transfer/file_copier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/job_model.h"
#include "transfer/block_compare.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

static_assert(kBlock == BlockSize);

constexpr int64_t kSourceTime = 1600000000;
constexpr int64_t kOlderTime = 1500000000;

std::string MiddleBlockChanged(const std::string& s) {
  std::string t = s;
  t[kBlock + 12345] = char(~t[kBlock + 12345]);
  return t;
}
// A block is compared in pieces: a change in its first byte, at the start of its second piece or
// in its last byte makes the whole block differ, and the blocks around it do not.
std::string Flipped(const std::string& s, size_t at) {
  std::string t = s;
  t[at] = char(~t[at]);
  return t;
}
std::string FirstByteChanged(const std::string& s) { return Flipped(s, 0); }
std::string SecondPieceChanged(const std::string& s) {
  return Flipped(s, kBlock + copier::kComparePiece);
}
std::string LastByteOfBlockChanged(const std::string& s) { return Flipped(s, 2 * kBlock - 1); }
std::string LastByteChanged(const std::string& s) { return Flipped(s, s.size() - 1); }
std::string FirstBlockOnly(const std::string& s) { return s.substr(0, kBlock); }
std::string Longer(const std::string&) { return SeededBytes(100, 7); }
std::string Identical(const std::string& s) { return s; }
std::string SameSizeOther(const std::string& s) { return SeededBytes(s.size(), 9); }

struct BlockCase {
  const char* what;
  size_t sourceSize;
  std::string (*target)(const std::string& source);  // null: no target before the copy
  bool sameTime;      // the target carries the source's time stamp
  bool compareAll;
  const char* line;   // the one report line; "" for none
  uint64_t written;
  uint64_t skipped;
  bool inPlace;       // an existing target keeps its inode
  bool setAside;      // the old target went to the trash as f.Dorvalin1
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.what; }

class CopierBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(CopierBlocks, WritesOnlyWhatDiffers) {
  const BlockCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  const std::string source = SeededBytes(c.sourceSize, 1);
  WriteFile(src + "f", source);
  ASSERT_EQ(chmod((src + "f").c_str(), 0640), 0);
  SetMtime(src + "f", kSourceTime);
  std::string before;
  if (c.target) {
    before = c.target(source);
    WriteFile(dst + "f", before);
    SetMtime(dst + "f", c.sameTime ? kSourceTime : kOlderTime);
  }
  const ino_t inode = StatOf(dst + "f").st_ino;
  t.job.source = src;
  t.job.target = dst;
  t.engine.state.CompareAll = c.compareAll;

  const int64_t wrote = BytesWrittenByProcess();
  t.Run();
  const int64_t delta = BytesWrittenByProcess() - wrote;

  const std::vector<std::string> expected =
      *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
  EXPECT_EQ(ActionLines(t), expected);
  EXPECT_EQ(t.engine.state.CopiedCount, *c.line ? 1 : 0);
  EXPECT_EQ(t.engine.state.WrittenBytes, c.written);
  EXPECT_EQ(t.engine.state.SkippedBytes, c.skipped);
  const bool updated = *c.line || !c.target;
  EXPECT_TRUE(ReadFile(dst + "f") == (updated ? source : before));
  EXPECT_EQ(GetMtime(dst + "f"), updated || c.sameTime ? kSourceTime : kOlderTime);
  if (updated) {
    EXPECT_EQ(ModeOf(dst + "f"), 0640u);
  }
  if (c.target) {
    EXPECT_EQ(StatOf(dst + "f").st_ino == inode, c.inPlace);
  }
  if (c.inPlace && c.written > 0 && wrote >= 0) {
    // Only the changed bytes went to write calls (the log adds a few hundred bytes).
    EXPECT_GE(delta, int64_t(c.written));
    EXPECT_LT(delta, int64_t(c.written) + 65536);
  }
  const std::vector<std::string> trash =
      c.setAside ? std::vector<std::string>{"f.Dorvalin1"} : std::vector<std::string>{};
  EXPECT_EQ(TrashedNames(), trash);
  EXPECT_EQ(RelativeEntries(dst), std::vector<std::string>{"f"});
  if (c.setAside) {
    EXPECT_TRUE(ReadFile(TrashPath("f.Dorvalin1")) == before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopierBlocks,
    ::testing::Values(
        // A new empty file is a file the run created, listed and counted as any other.
        BlockCase{"zero_length_source", 0, nullptr, false, false, "Copied: f", 0, 0, false,
                  false},
        BlockCase{"zero_length_source_over_an_equal_empty_target", 0, Identical, true, false,
                  "", 0, 0, true, false},
        BlockCase{"zero_length_source_over_an_empty_target_compare_all", 0, Identical, true,
                  true, "", 0, 0, true, false},
        BlockCase{"zero_length_source_over_a_longer_target", 0, Longer, false, false,
                  "Updated: f", 0, 0, false, true},
        BlockCase{"exactly_one_block", kBlock, nullptr, false, false, "Copied: f", kBlock, 0,
                  false, false},
        BlockCase{"one_block_and_one_byte", kBlock + 1, nullptr, false, false, "Copied: f",
                  kBlock + 1, 0, false, false},
        BlockCase{"changed_middle_block", 3 * kBlock, MiddleBlockChanged, false, false,
                  "Updated: f", kBlock, 2 * kBlock, true, false},
        BlockCase{"changed_first_byte", 3 * kBlock, FirstByteChanged, false, false,
                  "Updated: f", kBlock, 2 * kBlock, true, false},
        BlockCase{"changed_second_piece_of_a_block", 3 * kBlock, SecondPieceChanged, false,
                  false, "Updated: f", kBlock, 2 * kBlock, true, false},
        BlockCase{"changed_last_byte_of_a_block", 3 * kBlock, LastByteOfBlockChanged, false,
                  false, "Updated: f", kBlock, 2 * kBlock, true, false},
        BlockCase{"changed_last_byte_of_a_short_last_block", 2 * kBlock + 7, LastByteChanged,
                  false, false, "Updated: f", 7, 2 * kBlock, true, false},
        BlockCase{"shorter_target_grows_in_place", kBlock + 10, FirstBlockOnly, false, false,
                  "Updated: f", 10, kBlock, true, false},
        BlockCase{"longer_target_set_aside", 10, Longer, false, false, "Updated: f", 10, 0,
                  false, true},
        BlockCase{"same_size_and_time_not_opened", 5000, SameSizeOther, true, false, "", 0,
                  5000, true, false},
        BlockCase{"same_size_and_time_compare_all", 5000, SameSizeOther, true, true,
                  "Updated: f", 5000, 0, true, false},
        BlockCase{"identical_with_compare_all", kBlock + 3, Identical, true, true, "", 0,
                  kBlock + 3, true, false}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.what; });

TEST(Copier, SetAsideTakesTheNextFreeNumber) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "f", "new");
  WriteFile(dst + "f", "the old and longer content");
  WriteFile(dst + "f.Dorvalin1", "someone else's");
  t.job.source = src;
  t.job.target = dst;
  t.Run();
  EXPECT_EQ(ReadFile(dst + "f"), "new");
  EXPECT_EQ(ReadFile(dst + "f.Dorvalin1"), "someone else's");
  EXPECT_EQ(TrashedNames(), std::vector<std::string>{"f.Dorvalin2"});
  EXPECT_EQ(ReadFile(TrashPath("f.Dorvalin2")), "the old and longer content");
}

TEST(Copier, PreviewReportsALongerTargetThatStartsWithTheWholeSource) {
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "f", "head");
  WriteFile(dst + "f", "head and a tail the run would cut off");
  SetMtime(dst + "f", kOlderTime);
  const std::string before = ListTree(dst);
  t.job.source = src;
  t.job.target = dst;
  t.Run(/*preview=*/true);
  EXPECT_EQ(ActionLines(t), std::vector<std::string>{"Update: f"});
  EXPECT_EQ(ListTree(dst), before);
  TestEngine run;
  run.job = t.job;
  run.Run();
  EXPECT_EQ(ActionLines(run), std::vector<std::string>{"Updated: f"});
  EXPECT_EQ(ReadFile(dst + "f"), "head");
}

struct NameCase {
  const char* what;
  const char* source;      // typed source
  const char* target;      // typed target
  const char* sourceFile;  // the file copied
  const char* targetFile;  // where it lands
  bool existing;           // the target file exists before (older, other content)
  const char* line;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class CopierReportLines : public ::testing::TestWithParam<NameCase> {};

TEST_P(CopierReportLines, NameTheFilesBelowTheirRoots) {
  const NameCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  const std::string sourceFile = Expand(c.sourceFile, src, dst);
  const std::string targetFile = Expand(c.targetFile, src, dst);
  WriteFile(sourceFile, "content");
  if (c.existing) WriteFile(targetFile, "old"), SetMtime(targetFile, kOlderTime);
  t.job.source = Expand(c.source, src, dst);
  t.job.target = Expand(c.target, src, dst);
  t.Run();
  EXPECT_EQ(ActionLines(t), std::vector<std::string>{c.line});
  EXPECT_EQ(ReadFile(targetFile), "content");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopierReportLines,
    ::testing::Values(
        NameCase{"new_file_in_a_folder", "{S}", "{D}", "{S}sub/a.txt", "{D}sub/a.txt", false,
                 "Copied: sub/a.txt"},
        NameCase{"existing_file_in_a_folder", "{S}", "{D}", "{S}sub/a.txt", "{D}sub/a.txt",
                 true, "Updated: sub/a.txt"},
        NameCase{"single_file_same_name", "{S}a.txt", "{D}a.txt", "{S}a.txt", "{D}a.txt", false,
                 "Copied: a.txt"},
        NameCase{"single_file_other_name", "{S}a.txt", "{D}b.txt", "{S}a.txt", "{D}b.txt",
                 false, "Copied: b.txt\nFrom: a.txt"},
        NameCase{"names_differing_in_case", "{S}a.txt", "{D}A.txt", "{S}a.txt", "{D}A.txt",
                 true, "Updated: A.txt\nFrom: a.txt"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.what; });

}  // namespace
}  // namespace dorvalin::testing
