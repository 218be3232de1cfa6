// A sparse source (a few islands of data in a long file) stays sparse in a new target, whether
// the copier writes it or a Copy action copies it whole; its bytes, length and stamp are the
// source's. An in-place update of an existing target is unchanged by it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

constexpr uint64_t kLength = 64ull << 20;  // 64 MiB, of which a few KiB hold data
constexpr int64_t kTime = 1600000000;

// Writes the islands of data of a sparse file at `path`; the rest (the end too) is holes.
void MakeSparse(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  for (const uint64_t at : {uint64_t(0), uint64_t(5) << 20, (uint64_t(40) << 20) + 123}) {
    const std::string data = SeededBytes(3000, unsigned(at));
    ASSERT_EQ(pwrite(fd, data.data(), data.size(), off_t(at)), ssize_t(data.size()));
  }
  ASSERT_EQ(ftruncate(fd, off_t(kLength)), 0);
  close(fd);
}

uint64_t Allocated(const std::string& path) {
  struct stat st = {};
  lstat(path.c_str(), &st);
  return uint64_t(st.st_blocks) * 512;
}

struct SparseCase {
  const char* what;
  int action;
};

class SparseFiles : public ::testing::TestWithParam<SparseCase> {};

TEST_P(SparseFiles, ANewTargetKeepsTheHolesOfItsSource) {
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  MakeSparse(src + "disk.img");
  SetMtime(src + "disk.img", kTime);
  if (Allocated(src + "disk.img") >= kLength / 2) GTEST_SKIP() << "no sparse files here";
  TestEngine t;
  t.job.source = src;
  t.job.target = dst;
  t.job.action = GetParam().action;
  t.Run();
  EXPECT_EQ(t.engine.state.CopiedCount, 1) << Joined(ActionLines(t));
  EXPECT_TRUE(ReadFile(dst + "disk.img") == ReadFile(src + "disk.img"));
  EXPECT_EQ(GetMtime(dst + "disk.img"), kTime);
  EXPECT_LT(Allocated(dst + "disk.img"), uint64_t(1) << 20);
}

INSTANTIATE_TEST_SUITE_P(Actions, SparseFiles,
                         ::testing::Values(SparseCase{"publish", kPublish},
                                           SparseCase{"copy", kCopy}),
                         [](const ::testing::TestParamInfo<SparseCase>& info) {
                           return std::string(info.param.what);
                         });

TEST(SparseFiles, AnUpdateInPlaceStillWritesOnlyTheBlocksThatDiffer) {
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  MakeSparse(src + "disk.img");
  SetMtime(src + "disk.img", kTime);
  MakeSparse(dst + "disk.img");
  const int fd = open((dst + "disk.img").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "changed", 7, 100), 7);
  close(fd);
  SetMtime(dst + "disk.img", kTime - 100);
  TestEngine t;
  t.job.source = src;
  t.job.target = dst;
  t.Run();
  EXPECT_TRUE(ReadFile(dst + "disk.img") == ReadFile(src + "disk.img"));
  EXPECT_EQ(t.engine.state.WrittenBytes, uint64_t(kBlock));  // the one block that differed
  EXPECT_EQ(GetMtime(dst + "disk.img"), kTime);
}

}  // namespace
}  // namespace dorvalin::testing
