// Set-aside files that a killed run left beside their targets ("name.Dorvalin" + n, the old
// content of a longer target, with the copier's mark on them): Sync never copies them back into
// the source, Publish leaves them alone, and Refresh, which removes what the source lacks, takes
// them to the trash. A user's own file of such a name is an ordinary file.

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

// What a run killed while a longer target was set aside leaves: the old content, marked.
void WriteLeftSetAside(const std::string& path, const std::string& content) {
  WriteFile(path, content);
  ASSERT_EQ(setxattr(path.c_str(), "user.dorvalin.unfinished", "set-aside", 9, 0), 0) << path;
}

class SetAsideFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    for (const char* name : {"a.txt", "sub/b.bin"}) {
      WriteFile(source + name, std::string("new ") + name);
      WriteFile(target + name, std::string("new ") + name);
      SetMtime(source + name, 1600000000), SetMtime(target + name, 1600000000);
    }
    WriteLeftSetAside(target + "a.txt.Dorvalin1", "the old, longer a.txt");
    WriteLeftSetAside(target + "sub/b.bin.Dorvalin1", "an older b.bin");
    WriteLeftSetAside(target + "sub/b.bin.Dorvalin2", "the old, longer b.bin");
  }

  ProgramResult Run(const std::string& action) {
    return RunProgram({source, target, action, "--run", "--hide"});
  }

  std::string source, target;
};

TEST_F(SetAsideFilesTest, SyncLeavesThemInTheTarget) {
  // A name that merely ends like one, without our mark, is an ordinary file, with or without a
  // file of its base name beside it.
  WriteFile(target + "notes.Dorvalin1", "a file of the user's own");
  WriteFile(target + "sub/b.bin.Dorvalin3", "another of the user's own");
  const ProgramResult result = Run("--sync");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(RelativeEntries(source), (std::vector<std::string>{"a.txt", "notes.Dorvalin1", "sub/",
                                                               "sub/b.bin",
                                                               "sub/b.bin.Dorvalin3"}));
  EXPECT_EQ(ReadFile(target + "sub/b.bin.Dorvalin2"), "the old, longer b.bin");
  EXPECT_EQ(ReadFile(target + "a.txt.Dorvalin1"), "the old, longer a.txt");
}

// A name at the limit has its set-aside name cut short to make room for ".Dorvalin1".
TEST_F(SetAsideFilesTest, SyncLeavesThoseOfNamesAtTheLimit) {
  const std::string name(255, 'n');
  WriteFile(source + name, "new");
  WriteFile(target + name, "new");
  SetMtime(source + name, 1600000000), SetMtime(target + name, 1600000000);
  const std::string setAside = name.substr(0, 255 - 10) + ".Dorvalin1";
  WriteLeftSetAside(target + setAside, "the old, longer content");
  const ProgramResult result = Run("--sync");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_FALSE(Exists(source + setAside));
  EXPECT_EQ(ReadFile(target + setAside), "the old, longer content");
}

TEST_F(SetAsideFilesTest, PublishLeavesThemAndRefreshTrashesThem) {
  const std::string before = ListTree(target);
  EXPECT_EQ(Run("--publish").exitCode, 0);
  EXPECT_EQ(ListTree(target), before);

  const ProgramResult refresh = Run("--refresh");
  EXPECT_EQ(refresh.exitCode, 0) << refresh.err;
  EXPECT_EQ(RelativeEntries(target), (std::vector<std::string>{"a.txt", "sub/", "sub/b.bin"}));
  const std::string trash = EnvOr("XDG_DATA_HOME", "") + "/Trash/files/";
  EXPECT_EQ(ReadFile(trash + "a.txt.Dorvalin1"), "the old, longer a.txt");
  EXPECT_EQ(ReadFile(trash + "b.bin.Dorvalin2"), "the old, longer b.bin");
}

}  // namespace
}  // namespace dorvalin::testing
