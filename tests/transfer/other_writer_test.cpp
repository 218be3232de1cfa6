// Another program writes into a target (the same file) while the copier updates it in place.
// The copier notes the target's status-change time after each of its own writes and looks at it
// again before its next write and before the stamp: a change it did not make fails the copy, the
// target is never given the source's time stamp, keeps its unfinished mark when it has one, and
// the next run repairs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kOld = 1500000000;
constexpr int64_t kNew = 1600000000;

bool Marked(const std::string& path) {
  char mark[16] = {};
  return lgetxattr(path.c_str(), "user.dorvalin.unfinished", mark, sizeof mark) > 0;
}

std::string BytesAt(const std::string& path, uint64_t offset, size_t length) {
  std::string bytes(length, '\0');
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t n = fd < 0 ? -1 : pread(fd, bytes.data(), length, off_t(offset));
  if (fd >= 0) close(fd);
  return n == ssize_t(length) ? bytes : "";
}

// Writes `bytes` into the file at `offset`, as another program would (the same inode).
void WriteInto(const std::string& path, uint64_t offset, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
  close(fd);
}

struct WriterCase {
  const char* what;
  bool afterOurFirstWrite;  // else before the copier's first block
  bool targetDiffers;       // the target's blocks differ from the source's (else only its stamp)
};

class OtherWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(OtherWriter, ATargetChangedByAnotherProgramDuringItsUpdateIsNeverStamped) {
  const WriterCase& c = GetParam();
  // Many equal blocks between the first two and the last: the other program's write must land
  // while the copier compares them, and comparing in place is fast.
  const size_t size = 24 * kBlock;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  const std::string source = SeededBytes(size, 1);
  WriteFile(src + "f", source);
  SetMtime(src + "f", kNew);
  // The first two blocks and the last differ; the ones between are compared and left.
  std::string old = source;
  if (c.targetDiffers) {
    old.replace(0, 2 * kBlock, SeededBytes(2 * kBlock, 2));
    old.replace(size - kBlock, kBlock, SeededBytes(kBlock, 3));
  }
  WriteFile(dst + "f", old);
  SetMtime(dst + "f", kOld);
  {
    TestEngine t;
    t.job.source = src;
    t.job.target = dst;
    std::atomic<bool> wrote{false}, stop{false};
    std::thread other;
    t.host.onYield = [&] {
      if (other.joinable() || t.display.CaptionText(Caption::lblCopying).rfind("Updating: ", 0))
        return;
      if (!c.afterOurFirstWrite) {
        WriteInto(dst + "f", size / 2, "another program's bytes");
        wrote = true;
        other = std::thread([] {});
        return;
      }
      other = std::thread([&] {
        // Once the copier has written its first two blocks and compares the equal ones after
        // them (a write that lands while one of the copier's own is under way is not told
        // apart: the status-change time is all there is to go by).
        const std::string secondBlockEnd = source.substr(2 * kBlock - 64, 64);
        while (!stop && BytesAt(dst + "f", 2 * kBlock - 64, 64) != secondBlockEnd) usleep(100);
        usleep(1000);
        if (stop) return;
        WriteInto(dst + "f", size / 2, "another program's bytes");
        wrote = true;
      });
    };
    t.Run();
    stop = true;
    if (other.joinable()) other.join();
    ASSERT_TRUE(wrote) << "the other program never wrote";
    EXPECT_EQ(Joined(ActionLines(t)),
              Expand("Updated: f|Copy Failed: {D}f\nFrom: {S}f|", src, dst));
    EXPECT_EQ(t.engine.state.CopiedCount, 0);
  }
  EXPECT_NE(GetMtime(dst + "f"), kNew);
  const bool marked = Marked(dst + "f");
  // Marked when the copier had written before the other program did; else nothing of ours is
  // in it and the other program's change is the newest.
  EXPECT_EQ(marked, c.afterOurFirstWrite);

  TestEngine again;
  again.job.source = src;
  again.job.target = dst;
  again.job.noDateCompare = false;
  again.Run();
  if (marked) {
    EXPECT_TRUE(ReadFile(dst + "f") == source);
    EXPECT_EQ(GetMtime(dst + "f"), kNew);
  } else {
    EXPECT_EQ(ReadFile(dst + "f").substr(size / 2, 23), "another program's bytes");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherWriter,
    ::testing::Values(WriterCase{"during_the_update", true, true},
                      WriterCase{"before_the_first_block", false, true},
                      WriterCase{"while_only_the_stamp_differs", false, false}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return info.param.what; });

}  // namespace
}  // namespace dorvalin::testing
