// Targets with other names (hard links): snapshots made with `cp -al`, rotating snapshots, two
// names of one file inside the target. A target with other names is never written in place;
// its other names keep the old content, an equal file keeps its links, and a second run finds
// nothing to do.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kOld = 1600000000;
constexpr int64_t kNew = 1700000000;

struct Stat {
  uint64_t inode = 0;
  uint64_t links = 0;
};

Stat StatOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return {};
  return {uint64_t(st.st_ino), uint64_t(st.st_nlink)};
}

void Snapshot(const std::string& from, const std::string& to) {
  ASSERT_EQ(system(("cp -al '" + from + "' '" + to + "'").c_str()), 0);
}

ProgramResult RunPair(const std::string& src, const std::string& dst, const std::string& action,
                  const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {src, dst, action, "--run", "--hide"};
  args.insert(args.end(), more.begin(), more.end());
  return RunProgram(args);
}

// Nothing is written by a run over a target that is up to date.
void ExpectNothingToDo(const std::string& src, const std::string& dst) {
  const std::string before = ListTree(dst);
  const ProgramResult again = RunPair(src, dst, "--publish");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Updated: ") + CountLines(log, "Copied: "), 0) << log;
  EXPECT_EQ(ListTree(dst), before);
}

// The target's file whose other name is a source file: how the new `s/d/a` differs from the
// old one decides which way the copier goes (blocks compared, a target longer or shorter).
struct NewContentCase {
  const char* what;
  size_t oldSize;
  std::string (*make)(const std::string& old);
};

void PrintTo(const NewContentCase& c, std::ostream* os) { *os << c.what; }

class SnapshotTest : public ::testing::TestWithParam<NewContentCase> {};

// `cp -al s t`, then `s/d/a` renamed to `s/c` and a new `s/d/a`: the target's `d/a` is the
// inode of the source's `c`, which must keep its content.
TEST_P(SnapshotTest, PublishNeverWritesThroughTheSnapshotsLinks) {
  const NewContentCase& c = GetParam();
  const std::string base = MakeTempFolder("snap"), src = base + "s/", dst = base + "t/";
  const std::string old = SeededBytes(c.oldSize, 1), fresh = c.make(old);
  WriteFile(src + "d/a", old);
  WriteFile(src + "keep.txt", "unchanged");
  SetTimes(src + "d/a", kOld, 0);
  SetTimes(src + "keep.txt", kOld, 0);
  Snapshot(src, dst);
  ASSERT_EQ(rename((src + "d/a").c_str(), (src + "c").c_str()), 0);
  WriteFile(src + "d/a", fresh);
  SetTimes(src + "d/a", kNew, 0);
  const Stat keepBefore = StatOf(dst + "keep.txt");

  const ProgramResult result = RunPair(src, dst, "--publish");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(ReadFile(src + "c") == old) << "the source's other name was written through";
  EXPECT_EQ(GetMtime(src + "c"), kOld);
  EXPECT_TRUE(ReadFile(dst + "d/a") == fresh);
  EXPECT_EQ(GetMtime(dst + "d/a"), kNew);
  EXPECT_TRUE(ReadFile(dst + "c") == old);
  EXPECT_EQ(StatOf(src + "c").links, 1u);  // the target's name of it went
  EXPECT_EQ(StatOf(dst + "d/a").links, 1u);
  // The equal file keeps its links; nothing is left beside the target or in the trash.
  EXPECT_EQ(StatOf(dst + "keep.txt").inode, keepBefore.inode);
  EXPECT_EQ(StatOf(dst + "keep.txt").links, 2u);
  EXPECT_EQ(RelativeEntries(dst), (std::vector<std::string>{"c", "d/", "d/a", "keep.txt"}));
  EXPECT_FALSE(Exists(EnvOr("XDG_DATA_HOME", "") + "/Trash/files"));
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(CountLines(log, "Updated: d/a"), 1) << log;
  ExpectNothingToDo(src, dst);
}

std::string SameSize(const std::string& old) { return SeededBytes(old.size(), 2); }
std::string MiddleBlock(const std::string& old) {
  std::string bytes = old;
  for (size_t i = kBlock + 10; i < kBlock + 20; ++i) bytes[i] = char(~bytes[i]);
  return bytes;
}
std::string Longer(const std::string& old) { return old + SeededBytes(kBlock, 3); }
std::string Shorter(const std::string& old) { return old.substr(0, old.size() / 3); }
std::string Empty(const std::string&) { return ""; }

INSTANTIATE_TEST_SUITE_P(
    NewContent, SnapshotTest,
    ::testing::Values(NewContentCase{"same_size", 1000, SameSize},
                      NewContentCase{"middle_block_of_three", 3 * kBlock, MiddleBlock},
                      NewContentCase{"longer", kBlock + 5, Longer},
                      NewContentCase{"shorter", 2 * kBlock + 5, Shorter},
                      NewContentCase{"empty", 3000, Empty}),
    [](const ::testing::TestParamInfo<NewContentCase>& info) { return info.param.what; });

// `cp -al yesterday today`, then Publish into `today`: `yesterday`, outside both trees, stays.
TEST(HardLinksTest, RotatingSnapshotsLeaveYesterdayAsItWas) {
  const std::string base = MakeTempFolder("rot"), src = base + "s/";
  const std::string yesterday = base + "yesterday/", today = base + "today/";
  WriteFile(src + "f.txt", "version one");
  WriteFile(src + "sub/g.bin", SeededBytes(5000, 1));
  WriteFile(src + "sub/h.txt", "the same");
  for (const char* name : {"f.txt", "sub/g.bin", "sub/h.txt"}) SetTimes(src + name, kOld, 0);
  MakeFolder(yesterday);
  ASSERT_EQ(RunPair(src, yesterday, "--publish").exitCode, 0);
  const std::string before = ListTree(yesterday);
  Snapshot(yesterday, today);
  WriteFile(src + "f.txt", "version two");
  WriteFile(src + "sub/g.bin", SeededBytes(7000, 2));
  SetTimes(src + "f.txt", kNew, 0);
  SetTimes(src + "sub/g.bin", kNew, 0);

  const ProgramResult result = RunPair(src, today, "--refresh", {"--readonly"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ListTree(yesterday), before);
  EXPECT_EQ(ListTree(today), ListTree(src));
  EXPECT_EQ(StatOf(today + "sub/h.txt").links, 2u);
  ExpectNothingToDo(src, today);
}

// Two names of one inode inside the target, two different sources: both are brought up to date
// once, and the next run writes nothing.
TEST(HardLinksTest, TwoNamesOfOneFileInTheTargetSettle) {
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "a", "source a, 20 bytes..");
  WriteFile(src + "b", "source b, 20 bytes..");
  WriteFile(dst + "a", "the shared old text.");
  ASSERT_EQ(link((dst + "a").c_str(), (dst + "b").c_str()), 0);
  SetTimes(src + "a", kNew, 0);
  SetTimes(src + "b", kNew, 0);
  SetTimes(dst + "a", kOld, 0);

  const ProgramResult result = RunPair(src, dst, "--publish");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(dst + "a"), "source a, 20 bytes..");
  EXPECT_EQ(ReadFile(dst + "b"), "source b, 20 bytes..");
  EXPECT_NE(StatOf(dst + "a").inode, StatOf(dst + "b").inode);
  ExpectNothingToDo(src, dst);
}

// A read-only target whose other name is outside: replaced with --readonly, and the outside
// name keeps its content and its bits (which the target's name shared).
TEST(HardLinksTest, ReadOnlyTargetWithAnOutsideNameIsReplacedNotChanged) {
  const std::string base = MakeTempFolder("ro"), src = base + "s/", dst = base + "t/";
  const std::string outside = base + "outside/";
  WriteFile(src + "f", "new content");
  WriteFile(outside + "f", "old content");
  chmod((outside + "f").c_str(), 0444);
  SetTimes(outside + "f", kOld, 0);
  MakeFolder(dst);
  ASSERT_EQ(link((outside + "f").c_str(), (dst + "f").c_str()), 0);

  EXPECT_NE(RunPair(src, dst, "--publish").exitCode, 0);  // refused without --readonly
  EXPECT_EQ(ReadFile(dst + "f"), "old content");
  const ProgramResult result = RunPair(src, dst, "--publish", {"--readonly"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(dst + "f"), "new content");
  EXPECT_EQ(ReadFile(outside + "f"), "old content");
  EXPECT_EQ(Info(outside + "f").mode, 0444u);
  EXPECT_EQ(GetMtime(outside + "f"), kOld);
  EXPECT_EQ(StatOf(outside + "f").links, 1u);
}

// Sync: the main pass replaces a target with an outside name; the second pass copies a target
// file with an outside name back into the source as a file of its own.
TEST(HardLinksTest, SyncWritesThroughNoLinkEitherWay) {
  const std::string base = MakeTempFolder("sync"), src = base + "s/", dst = base + "t/";
  const std::string outside = base + "outside/";
  WriteFile(src + "f", "the source's f");
  SetTimes(src + "f", kNew, 0);
  WriteFile(outside + "f", "outside's f...");
  WriteFile(outside + "back", "only in the target");
  SetTimes(outside + "f", kOld, 0);
  MakeFolder(dst);
  ASSERT_EQ(link((outside + "f").c_str(), (dst + "f").c_str()), 0);
  ASSERT_EQ(link((outside + "back").c_str(), (dst + "back").c_str()), 0);

  const ProgramResult result = RunPair(src, dst, "--sync");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(dst + "f"), "the source's f");
  EXPECT_EQ(ReadFile(outside + "f"), "outside's f...");
  EXPECT_EQ(ReadFile(src + "back"), "only in the target");
  EXPECT_EQ(StatOf(src + "back").links, 1u);
  EXPECT_EQ(StatOf(dst + "back").inode, StatOf(outside + "back").inode);
  EXPECT_EQ(ReadFile(outside + "back"), "only in the target");
}

}  // namespace
}  // namespace dorvalin::testing
