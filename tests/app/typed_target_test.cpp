// What the user typed on the command line is what runs: a folder target typed without its
// separator is that folder, never its parent.

#include <gtest/gtest.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

using Entries = std::vector<std::string>;

class TypedTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = MakeTempFolder("work");
    WriteFile(work + "Photos/p.jpg", "p");
    WriteFile(work + "Photos/sub/q.jpg", "q");
    MakeFolder(work + "backup");
  }

  ProgramResult Run(const std::vector<std::string>& args) {
    ProgramOptions options;
    options.workingFolder = work;
    return RunProgram(args, options);
  }

  std::string work;
};

TEST_F(TypedTargetTest, FolderTargetWithoutSeparator) {
  struct Case {
    std::string action, mode, target;
    Entries made;    // made in backup/ before the run
    int exitCode;
    std::string err;  // {B} stands for backup/
    Entries landed;   // backup/ afterwards
  } cases[] = {
      {"--publish", "--run", "backup/Photos", {}, 1, "Error: {B}Photos does not exist.\n", {}},
      {"--move", "--run", "backup/Photos", {}, 1, "Error: {B}Photos does not exist.\n", {}},
      {"--copy", "--preview", "backup/Photos", {}, 1, "Error: {B}Photos does not exist.\n", {}},
      {"--publish", "--run", "backup/Photos", {"Photos/"}, 0, "",
       {"Photos/", "Photos/p.jpg", "Photos/sub/", "Photos/sub/q.jpg"}},
      {"--sync", "--run", "backup/Photos", {"Photos/"}, 0, "",
       {"Photos/", "Photos/p.jpg", "Photos/sub/", "Photos/sub/q.jpg"}},
      {"--publish", "--run", "backup/Photos", {"Photos"}, 1,
       "Error: Target is a file, not a folder: {B}Photos\n", {"Photos"}},
      {"--move", "--run", "backup/Photos", {"Photos"}, 1,
       "Error: Target is a file, not a folder: {B}Photos\n", {"Photos"}},
      // A wildcard in the last piece still means the folder before it.
      {"--publish", "--run", "backup/Photos/*.jpg", {"Photos/"}, 0, "",
       {"Photos/", "Photos/p.jpg", "Photos/sub/", "Photos/sub/q.jpg"}},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string backup = work + "backup/";
    for (const std::string& entry : c.made) {
      if (entry.back() == '/') MakeFolder(backup + entry);
      else WriteFile(backup + entry, "a file");
    }
    const std::string what = c.action + " " + c.mode + " " + c.target + " " +
                             (c.made.empty() ? "nothing" : c.made[0]);
    const std::string source = ListTree(work + "Photos/");
    const ProgramResult result = Run({work + "Photos/", c.target, c.action, c.mode, "--hide"});
    ASSERT_FALSE(result.timedOut) << what;
    EXPECT_EQ(result.exitCode, c.exitCode) << what << ": " << result.err;
    std::string err = c.err;
    if (err.find("{B}") != std::string::npos) err.replace(err.find("{B}"), 3, backup);
    EXPECT_EQ(result.err, err) << what;
    EXPECT_EQ(RelativeEntries(backup), c.landed) << what;
    // Nothing went into the folder above backup/ either, and a refused Move kept its files.
    EXPECT_EQ(RelativeEntries(work).size(), 5 + c.landed.size()) << what;
    if (c.exitCode != 0) EXPECT_EQ(ListTree(work + "Photos/"), source) << what;
  }
}

}  // namespace
}  // namespace dorvalin::testing
