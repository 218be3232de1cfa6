// A full disk: the target lies on an 8 MiB tmpfs that cannot hold the source, and its old files
// leave 2 MiB free. The run reports every file that did not fit with a "Copy Failed: " line,
// never reports a short file as copied, never gives one the source's time stamp, puts a
// set-aside target back whole, and exits 1; once there is room, the next run completes the
// target. (The trash takes nothing from a tmpfs: a set-aside file stays, as "Delete Failed: ".)

#include <gtest/gtest.h>

#include <map>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kSourceTime = 1700000000;
constexpr int64_t kOldTime = 1600000000;

struct DiskFile {
  std::string rel;
  std::string content;
  std::string old;  // the target's content before the run; "" for none
};

std::vector<DiskFile> Files() {
  std::vector<DiskFile> files;
  uint32_t seed = 0;
  for (const size_t size : {size_t(3 * kMiB), size_t(3 * kMiB), size_t(5 * kMiB), size_t(7000)})
    files.push_back({"new" + std::to_string(files.size()) + ".bin", SeededBytes(size, ++seed), ""});
  const std::string grow = SeededBytes(3 * kMiB, ++seed);
  files.push_back({"sub/grows in place.bin", grow, grow.substr(0, kMiB)});
  files.push_back(
      {"sub/set aside.bin", SeededBytes(kBlock + 1000, ++seed), SeededBytes(5 * kMiB, ++seed)});
  for (int i = 0; i < 6; ++i)
    files.push_back({"small/s" + std::to_string(i), SeededBytes(20000 + i, ++seed), ""});
  return files;
}

class DiskFullTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src = MakeTempFolder("src");
    dst = MakeTempFolder("dst");
    mount = std::make_unique<TmpfsMount>(dst, "8m");
    if (!mount->Mounted())
      GTEST_SKIP() << "the target must be a small file system of its own, and " << mount->error
                   << " (mounting a tmpfs needs root)";
  }
  void TearDown() override { mount.reset(); }

  std::string src, dst;
  std::unique_ptr<TmpfsMount> mount;
};

TEST_F(DiskFullTest, NewFilesOnWorkersThatDoNotFitAreFailedCopies) {
  // Many new files of one block at most, more than the disk takes, copied by the workers.
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back("n" + std::to_string(i) + ".bin");
    WriteFile(src + names.back(), SeededBytes(400000 + size_t(i), uint32_t(100 + i)));
    SetTimes(src + names.back(), kSourceTime, 0);
  }
  WriteSettings({}, "Workers=4\n");
  const ProgramResult full = RunProgram({src, dst, "--publish", "--run", "--hide"});
  ASSERT_FALSE(full.timedOut);
  EXPECT_EQ(full.exitCode, 1) << full.err;
  const std::string log = ReadFile(LogPath());
  int failed = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string target = dst + names[size_t(i)];
    const bool reported = CountLines(log, "Copy Failed: " + target) > 0;
    const bool whole = Exists(target) &&
                       ReadFile(target) == SeededBytes(400000 + size_t(i), uint32_t(100 + i));
    EXPECT_NE(reported, whole) << target;          // each is whole, or failed and said so
    if (!whole) EXPECT_FALSE(Exists(target)) << target;  // nothing half-made under its name
    failed += reported;
  }
  EXPECT_GT(failed, 0) << "the disk never filled up";
  EXPECT_EQ(CountLines(full.err, "Copy Failed: "), failed) << full.err;
}

TEST_F(DiskFullTest, FilesThatDoNotFitAreFailedCopiesAndTheRunAfterRoomIsMadeCompletes) {
  // One file at a time, so which files fit follows the scan's order alone: copy workers filling
  // the disk together fail each other's files in an order of their own timing (each such file is
  // still a reported, unstamped failure, as NewFilesOnWorkersThatDoNotFitAreFailedCopies shows).
  WriteSettings({}, "Workers=1\n");
  const std::vector<DiskFile> files = Files();
  for (const DiskFile& f : files) {
    WriteFile(src + f.rel, f.content);
    SetTimes(src + f.rel, kSourceTime, 5000);
    if (f.old.empty()) continue;
    WriteFile(dst + f.rel, f.old);
    SetTimes(dst + f.rel, kOldTime, 0);
  }
  const std::vector<std::string> args = {src, dst, "--publish", "--run", "--hide"};
  const ProgramResult full = RunProgram(args);
  ASSERT_FALSE(full.timedOut);
  EXPECT_EQ(full.exitCode, 1) << full.out << full.err;
  const std::string log = ReadFile(LogPath());

  int whole = 0, failed = 0;
  for (const DiskFile& f : files) {
    SCOPED_TRACE(f.rel);
    const std::string target = dst + f.rel;
    const EntryInfo info = Info(target);
    const std::string now = info.exists ? ReadFile(target) : "";
    const bool reportedFailed = CountLines(log, "Copy Failed: " + target) > 0;
    if (now == f.content && info.mtimeSec == kSourceTime) {
      ++whole;
      EXPECT_FALSE(reportedFailed) << log;
      continue;
    }
    ++failed;
    // Not whole: reported, never stamped as the source, and the old content is not lost (a set-
    // aside target is back; one growing in place keeps its old bytes where it was not written).
    EXPECT_TRUE(reportedFailed) << log;
    EXPECT_NE(info.mtimeSec, kSourceTime);
    if (!f.old.empty() && f.old.size() > f.content.size()) {
      EXPECT_TRUE(now == f.old) << "the set-aside target did not come back";
    }
    if (!f.old.empty() && f.old.size() <= f.content.size()) {
      EXPECT_TRUE(now.compare(0, f.old.size(), f.old) == 0);
    }
  }
  // Neither fits in what the old files leave free.
  EXPECT_EQ(CountLines(log, "Copy Failed: " + dst + "sub/set aside.bin"), 1) << log;
  EXPECT_EQ(CountLines(log, "Copy Failed: " + dst + "sub/grows in place.bin"), 1) << log;
  EXPECT_FALSE(Exists(dst + "sub/set aside.bin.Dorvalin1"));
  EXPECT_GT(failed, 0) << "the disk never filled up";
  EXPECT_GT(whole, 0) << "nothing fitted";
  // Only the whole files count as written.
  EXPECT_NE(full.out.find(" written in " + std::to_string(whole) + " File"), std::string::npos)
      << full.out;
  EXPECT_EQ(CountLines(full.err, "Copy Failed: "), failed) << full.err;

  ASSERT_TRUE(mount->Resize("64m"));
  const ProgramResult roomy = RunProgram(args);
  EXPECT_EQ(roomy.exitCode, 1) << roomy.err;
  EXPECT_EQ(roomy.err, "Delete Failed: " + dst + "sub/set aside.bin.Dorvalin1\n");
  for (const DiskFile& f : files) {
    const EntryInfo info = Info(dst + f.rel);
    EXPECT_TRUE(ReadFile(dst + f.rel) == f.content) << f.rel;
    EXPECT_EQ(info.mtimeSec, kSourceTime) << f.rel;
    EXPECT_EQ(info.mode, Info(src + f.rel).mode) << f.rel;
  }
}

}  // namespace
}  // namespace dorvalin::testing
