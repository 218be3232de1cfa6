// What the user typed on the command line is what runs: a folder target typed without its
// separator is that folder, never its parent; with a target on the line the first part is a
// path, never a pair's number or text; an exclude typed there is used and kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

using Entries = std::vector<std::string>;

std::string GetFileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

class TypedTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = MakeTempFolder("work");
    WriteFile(work + "Photos/p.jpg", "p");
    WriteFile(work + "Photos/sub/q.jpg", "q");
    MakeFolder(work + "backup");
    WriteSettings({});  // no pair stored by an earlier case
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

// A target typed with ".." (as a shell user types "../backup/") is the folder the system finds
// by that path, also through a link on the way, and the run writes there as its preview said.
TEST_F(TypedTargetTest, TargetReachedThroughDotDot) {
  struct Case {
    std::string source, target, action;
    std::string landedIn;  // below the working folder
    Entries landed;
  } cases[] = {
      {"Photos/", "Photos/../backup/", "--publish", "backup/",
       {"p.jpg", "sub/", "sub/q.jpg"}},
      {"Photos/", "Photos/../backup", "--refresh", "backup/", {"p.jpg", "sub/", "sub/q.jpg"}},
      {"Photos/p.jpg", "Photos/../backup/", "--publish", "backup/", {"p.jpg"}},
      {"Photos/", "Photos/sub/../../backup/", "--copy", "backup/",
       {"p.jpg", "sub/", "sub/q.jpg"}},
      // lnk/.. is the folder above where the link points: deep/, not the working folder.
      {"Photos/", "lnk/../backup/", "--publish", "deep/backup/", {"p.jpg", "sub/", "sub/q.jpg"}},
  };
  for (const Case& c : cases) {
    SetUp();
    WriteFile(work + "backup/extra.txt", "only in the target");
    MakeFolder(work + "deep/inner");
    MakeFolder(work + "deep/backup");
    ASSERT_EQ(symlink("deep/inner", (work + "lnk").c_str()), 0);
    const std::string what = c.source + " " + c.target + " " + c.action;
    const ProgramResult preview =
        Run({c.source, c.target, c.action, "--preview", "--hide", "--verbose"});
    EXPECT_EQ(preview.exitCode, 0) << what << ": " << preview.err;
    const ProgramResult result = Run({c.source, c.target, c.action, "--run", "--hide"});
    ASSERT_FALSE(result.timedOut) << what;
    EXPECT_EQ(result.exitCode, 0) << what << ": " << result.err;
    EXPECT_EQ(result.err, "") << what;
    Entries landed = c.landed;
    const bool keepsExtra = c.landedIn == "backup/" && c.action != "--refresh";
    if (keepsExtra) landed.insert(landed.begin(), "extra.txt");
    EXPECT_EQ(RelativeEntries(work + c.landedIn), landed) << what;
    if (c.landedIn != "backup/") EXPECT_EQ(RelativeEntries(work + "backup"), Entries{"extra.txt"});
    EXPECT_EQ(RelativeEntries(work + "Photos"), (Entries{"p.jpg", "sub/", "sub/q.jpg"})) << what;
  }
}

// In a folder holding file1, a stored pair copies another file1 under another name: a line
// that gives a target never runs that pair instead of what it says.
TEST_F(TypedTargetTest, FirstPartBeforeATargetIsAPath) {
  struct Case {
    std::string part, target;
    int exitCode;
    std::string err;      // {W} stands for the working folder
    std::string written;  // below {W}, "" for nothing
  } cases[] = {
      {"file1", "nothere/", 1, "Error: {W}nothere/ does not exist.\n", ""},
      {"file1", "out/", 0, "", "out/file1"},
      {"1", "out/", 2, "dorvalin: no such folder or file: 1\n", ""},
      {"renamed", "out/", 2, "dorvalin: no such folder or file: renamed\n", ""},
      {"Stored file1", "out/", 2, "dorvalin: no such folder or file: Stored file1\n", ""},
  };
  for (const Case& c : cases) {
    SetUp();
    WriteFile(work + "file1", "typed");
    WriteFile(work + "x/in/file1", "stored");
    MakeFolder(work + "x/out2");
    MakeFolder(work + "out");
    WriteSettings({{work + "x/in/file1", work + "x/out2/renamed.txt", "", "Stored file1", 0}});
    const std::string what = c.part + " " + c.target;
    const ProgramResult result = Run({c.part, c.target, "--publish", "--run", "--hide"});
    ASSERT_FALSE(result.timedOut) << what;
    EXPECT_EQ(result.exitCode, c.exitCode) << what << ": " << result.err;
    std::string err = c.err;
    if (err.find("{W}") != std::string::npos) err.replace(err.find("{W}"), 3, work);
    EXPECT_EQ(result.err, err) << what;
    EXPECT_FALSE(Exists(work + "x/out2/renamed.txt")) << what;
    EXPECT_EQ(RelativeEntries(work + "out"),
              c.written.empty() ? Entries{} : Entries{GetFileNameOf(c.written)}) << what;
    if (!c.written.empty()) EXPECT_EQ(ReadFile(work + c.written), "typed") << what;
  }
}

// The stored pair with exactly the typed source and target lends its exclude, description
// and options.
TEST_F(TypedTargetTest, StoredPairWithTheTypedFoldersLendsItsValues) {
  WriteFile(work + "Photos/scratch.tmp", "t");
  MakeFolder(work + "backup/Photos");
  WriteSettings({{work + "Photos/", work + "backup/Photos/", "*.tmp", "Mine", 0}});
  const ProgramResult result = Run({"Photos", "backup/Photos", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(RelativeEntries(work + "backup/Photos"),
            (Entries{"p.jpg", "sub/", "sub/q.jpg"}));
  EXPECT_EQ(CountLines(ReadFile(LogPath()), "Action: Publish Mine"), 1);
  EXPECT_EQ(SettingsValue("MRU", "Count"), "1");
  EXPECT_EQ(SettingsValue("MRU", "Exclude1"), "*.tmp");
}

// After one Publish, a Refresh given an exclude on the line keeps what the exclude names, in
// the preview as in the run, and the pair keeps the exclude for the next run.
TEST_F(TypedTargetTest, TypedExcludeIsUsedAndStoredForAStoredPair) {
  const std::string s = work + "Photos/", d = work + "backup/";
  ASSERT_EQ(Run({"Photos/", "backup/", "--publish", "--run", "--hide"}).exitCode, 0);
  WriteFile(d + "keep/k.txt", "only in the target");
  ASSERT_EQ(SettingsValue("MRU", "Count"), "1");
  const std::string before = ListTree(d);
  const ProgramResult preview =
      Run({"Photos/", "backup/", "*/keep/", "--refresh", "--preview", "--hide", "--verbose"});
  EXPECT_EQ(preview.exitCode, 0) << preview.err;
  EXPECT_EQ(CountLines(preview.out, "Delete: "), 0) << preview.out;
  EXPECT_EQ(CountLines(preview.out, "Exclude: */keep/"), 1) << preview.out;
  EXPECT_EQ(ListTree(d), before);
  const ProgramResult run = Run({"Photos/", "backup/", "*/keep/", "--refresh", "--run", "--hide"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(d + "keep/k.txt"), "only in the target");
  EXPECT_EQ(SettingsValue("MRU", "Count"), "1");
  EXPECT_EQ(SettingsValue("MRU", "Exclude1"), "*/keep/");
  // The next run of the stored pair, by its number, keeps the folder too.
  const ProgramResult again = Run({"1", "--run", "--hide"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(ReadFile(d + "keep/k.txt"), "only in the target");
}

}  // namespace
}  // namespace dorvalin::testing
