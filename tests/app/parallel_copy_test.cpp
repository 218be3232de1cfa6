// A first copy with the copy workers reports exactly what a copy of one file after another does:
// the same log byte for byte (but for the two time stamps), the same standard output and error,
// the same exit status and the same target on disk. The tree mixes what the main thread does
// itself between the handed-off files: in-place updates, files of more than one block, links,
// a folder where a file should go, a file where a folder should go, and an old set-aside file
// beside a new target.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

constexpr int kFolders = 30;
constexpr int kFilesPerFolder = 100;

void MakeSource(const std::string& source) {
  uint32_t seed = 1;
  for (int d = 0; d < kFolders; ++d) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "d%02d/", d);
    for (int f = 0; f < kFilesPerFolder; ++f) {
      char name[32];
      std::snprintf(name, sizeof name, "f%03d.dat", f);
      const size_t size = (seed * 2654435761u) % 20000 * (f % 7 != 0);  // every 7th is empty
      WriteFile(source + folder + name, SeededBytes(size, seed++));
      SetTimes(source + folder + name, 1600000000 + seed, long(seed) * 1000);
    }
  }
  WriteFile(source + "d05/big.bin", SeededBytes(kBlock + 4097, 7));  // two blocks: in turn
  WriteFile(source + "d05/update.txt", "the new content of an old file");
  WriteFile(source + "d07/in-the-way", "a file whose target is a folder");
  WriteFile(source + "d09/left.txt", "new, beside an old set-aside file");
  WriteFile(source + "top.txt", "a file in the root");
  WriteFile(source + "blocked/one.txt", "its folder cannot be made");
  ASSERT_EQ(symlink("f001.dat", (source + "d11/link").c_str()), 0);
}

void MakeTarget(const std::string& target) {
  SCOPED_TRACE("target");
  MakeFolder(target);
  WriteFile(target + "d05/update.txt", "the old content of an old file");
  SetTimes(target + "d05/update.txt", 1000000000, 0);
  MakeFolder(target + "d07/in-the-way");
  const std::string left = WriteFile(target + "d09/left.txt.Dorvalin1", "left by a killed run");
  ASSERT_EQ(setxattr(left.c_str(), "user.dorvalin.unfinished", "set-aside", 9, 0), 0);
  WriteFile(target + "blocked", "a file where a folder should be");
}

// The log without the time of the start line and of the summary line.
std::string Untimed(const std::string& log) {
  std::string out;
  for (const std::string& line : Lines(log)) {
    std::string kept = line;
    if (kept.rfind("Dorvalin ", 0) == 0) kept = kept.substr(0, kept.find(" at "));
    if (kept.rfind("Done.", 0) == 0) kept = kept.substr(0, kept.find("deleted."));
    out += kept + "\n";
  }
  return out;
}

struct Copy {
  ProgramResult result;
  std::string log, tree;
};

Copy FirstCopy(const std::string& source, const std::string& target, const std::string& workers) {
  WriteSettings({}, workers.empty() ? "" : "Workers=" + workers + "\n");
  std::string rm = "rm -rf '" + target + "'";
  EXPECT_EQ(std::system(rm.c_str()), 0);
  MakeTarget(target);
  Copy copy;
  copy.result = RunProgram({source, target, "--publish", "--run", "--hide", "--verbose"});
  copy.log = ReadFile(LogPath());
  copy.tree = ListTree(target, false);
  return copy;
}

TEST(ParallelCopy, ReportsAndWritesWhatACopyOfOneFileAfterAnotherDoes) {
  const std::string source = MakeTempFolder("src");
  const std::string target = MakeTempFolder("dst") + "copy/";
  MakeSource(source);
  const Copy one = FirstCopy(source, target, "1");
  ASSERT_FALSE(one.result.timedOut);
  EXPECT_EQ(one.result.exitCode, 1);  // the entries in the way and the old set-aside file
  EXPECT_EQ(CountLines(one.log, "Copied: "), kFolders * kFilesPerFolder + 4) << one.log;
  EXPECT_EQ(CountLines(one.log, "Updated: "), 1);
  EXPECT_EQ(CountLines(one.log, "Copy Failed: "), 2);
  EXPECT_EQ(CountLines(one.log, "Error: "), 1);
  EXPECT_EQ(ReadFile(target + "d05/big.bin"), SeededBytes(kBlock + 4097, 7));
  EXPECT_EQ(GetMtime(target + "d00/f001.dat"), GetMtime(source + "d00/f001.dat"));

  for (const std::string workers : {"", "16"}) {
    SCOPED_TRACE("Workers=" + workers);
    const Copy many = FirstCopy(source, target, workers);
    ASSERT_FALSE(many.result.timedOut);
    EXPECT_EQ(Untimed(many.log), Untimed(one.log));
    EXPECT_EQ(many.result.exitCode, one.result.exitCode);
    EXPECT_EQ(many.result.err, one.result.err);
    EXPECT_EQ(Untimed(many.result.out), Untimed(one.result.out));
    EXPECT_EQ(many.tree, one.tree);
    EXPECT_EQ(GetMtime(target + "d29/f099.dat"), GetMtime(source + "d29/f099.dat"));
  }
}

}  // namespace
}  // namespace dorvalin::testing
