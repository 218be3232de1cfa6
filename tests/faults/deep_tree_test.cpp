// A folder chain deeper than the path limit (4,096 bytes): the real program copies what lies
// within the limit, reports the first folder beyond it, ends the scan of that branch there, and
// goes on with the rest of the tree, without a crash and without going round in circles.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

constexpr int kLevels = 45;  // 45 names of 100 bytes: well beyond PATH_MAX

// Makes root/L1/L2/... with a file "leaf" in each level, working from open folders (mkdir of the
// whole path would stop at the limit). Returns the folder paths, each with its separator.
std::vector<std::string> MakeChain(const std::string& root) {
  std::vector<std::string> folders;
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  std::string path = root;
  for (int level = 1; level <= kLevels && fd >= 0; ++level) {
    const std::string name = "level" + std::to_string(100 + level) + std::string(92, 'x');
    EXPECT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
    const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
    path += name + "/";
    folders.push_back(path);
    const int file = openat(fd, "leaf", O_WRONLY | O_CREAT | O_EXCL, 0644);
    const std::string content = "leaf " + std::to_string(level);
    EXPECT_EQ(write(file, content.data(), content.size()), ssize_t(content.size()));
    close(file);
  }
  if (fd >= 0) close(fd);
  return folders;
}

TEST(DeepTreeTest, ChainBeyondThePathLimitEndsThatBranchAndTheRunGoesOn) {
  for (const char* action : {"--publish", "--refresh"}) {
    SCOPED_TRACE(action);
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    ASSERT_EQ(src.size(), dst.size());  // the same depth limit on both sides
    WriteFile(src + "beside.txt", "next to the chain");
    MakeFolder(src + "deep");
    const std::vector<std::string> chain = MakeChain(src + "deep/");
    ASSERT_EQ(chain.size(), size_t(kLevels));
    ASSERT_GT(chain.back().size(), size_t(PATH_MAX));

    const ProgramResult result = RunProgram({src, dst, action, "--run", "--hide"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(ReadFile(dst + "beside.txt"), "next to the chain");

    // Within the limit everything is copied; the first folder beyond it is the one error, and
    // nothing past it is looked at.
    size_t firstBeyond = 0;
    while (firstBeyond < chain.size() && chain[firstBeyond].size() < PATH_MAX) ++firstBeyond;
    ASSERT_LT(firstBeyond, chain.size());
    for (size_t i = 0; i < firstBeyond; ++i) {
      const std::string leaf = chain[i] + "leaf";
      if (leaf.size() >= PATH_MAX) continue;
      const std::string copy = dst + leaf.substr(src.size());
      EXPECT_EQ(ReadFile(copy), "leaf " + std::to_string(i + 1)) << i;
    }
    const std::string log = ReadFile(LogPath());
    EXPECT_EQ(CountLines(log, "Error: " + chain[firstBeyond]), 1) << result.err;
    EXPECT_EQ(CountLines(log, "Error: "), 1) << result.err;
    EXPECT_LE(CountLines(log, "Copy Failed: "), 1) << result.err;  // a leaf at the edge
    EXPECT_EQ(CountLines(log, "Done."), 1);
  }
}

}  // namespace
}  // namespace dorvalin::testing
