// Undo of the last run through the real program: after each action, --undo leaves both trees as
// they were before it (content, times and permission bits, entry by entry), except a file the run
// updated in place, which is listed; it never replaces what stands in the way; a killed run can
// be undone; an undo can be undone; a preview of it touches nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

std::string UndoPath() { return EnvOr("XDG_STATE_HOME", "") + "/Dorvalin/Dorvalin.undo"; }

void Put(const std::string& path, const std::string& content, int64_t mtime, mode_t mode = 0644) {
  WriteFile(path, content);
  chmod(path.c_str(), mode);
  SetMtime(path, mtime);
}

// Both trees, with the lines of `skip` (a name relative to the target) left out.
std::string Trees(const std::string& source, const std::string& target,
                  const std::string& skip = "") {
  std::istringstream lines(ListTree(target));
  std::string kept, line;
  while (std::getline(lines, line))
    if (skip.empty() || line.rfind(skip + " ", 0) != 0) kept += line + "\n";
  return "source:\n" + ListTree(source) + "target:\n" + kept;
}

class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    Put(source + "new.txt", "a new file", 1600000000);
    MakeFolder(source + "sub");
    Put(source + "sub/deep.txt", "deep", 1600000100, 0600);
    Put(source + "longer.txt", "short", 1600000200);
    Put(source + "same.txt", "NEW!", 1600000300);
    ASSERT_EQ(symlink("new.txt", (source + "link").c_str()), 0);
    Put(target + "longer.txt", "a much longer old content", 1500000000, 0640);
    Put(target + "same.txt", "old!", 1500000000);
    Put(target + "only.txt", "only in the target", 1500000000, 0444);
    MakeFolder(target + "onlydir");
    Put(target + "onlydir/x.txt", "x", 1500000000);
  }

  // Read-only files, which --readonly lets go: one the same on both sides, one replaced. They go
  // to the trash, and come back, with their own bits.
  void PutReadOnlyFiles() {
    Put(source + "ro.txt", "read only", 1600000400, 0444);
    Put(target + "ro.txt", "read only", 1600000400, 0444);
    Put(source + "rodiff.txt", "new", 1600000500);
    Put(target + "rodiff.txt", "older and longer", 1500000000, 0444);
  }

  ProgramResult Run(std::vector<std::string> args) {
    args.push_back("--hide");
    return RunProgram(args);
  }

  std::string source, target;
};

TEST_F(UndoTest, EveryActionIsTakenBackEntryByEntry) {
  struct Case {
    const char* action;
    bool withTarget;
    bool updatesInPlace;  // same.txt is rewritten: listed, not restored
  } cases[] = {
      {"--publish", true, true},  {"--update", true, true},        {"--sync", true, true},
      {"--refresh", true, true},  {"--copy", true, false},         {"--copy-replace", true, false},
      {"--move", true, false},    {"--move-replace", true, false}, {"--rename", true, false},
      {"--delete", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    SetUp();
    PutReadOnlyFiles();
    const std::string before = Trees(source, target);
    const bool rename = c.action == std::string("--rename");
    std::vector<std::string> args = {rename ? source + "new.txt" : source};
    if (c.withTarget) args.push_back(rename ? source + "renamed.txt" : target);
    args.insert(args.end(), {c.action, "--readonly", "--run"});
    const ProgramResult run = Run(args);
    ASSERT_FALSE(run.timedOut);
    ASSERT_NE(Trees(source, target), before) << "the run changed nothing: " << run.err;
    const ProgramResult undo = RunProgram({"--undo", "--verbose"});
    EXPECT_EQ(undo.exitCode, c.updatesInPlace ? 1 : 0) << undo.out << undo.err;
    const std::string listed = "Cannot undo (updated in place): " + target + "same.txt";
    EXPECT_EQ(undo.err.find(listed) != std::string::npos, c.updatesInPlace) << undo.err;
    const std::string skip = c.updatesInPlace ? "same.txt" : "";
    std::istringstream wanted(before);
    // The tree before, less the in-place file, is what undo leaves.
    std::string expected, line;
    bool inTarget = false;
    while (std::getline(wanted, line)) {
      if (line == "target:") inTarget = true;
      if (!(inTarget && !skip.empty() && line.rfind(skip + " ", 0) == 0)) expected += line + "\n";
    }
    EXPECT_EQ(Trees(source, target, skip), expected) << run.out << undo.out;
  }
}

TEST_F(UndoTest, WhatStandsInTheWayIsNeverReplaced) {
  ASSERT_EQ(Run({source, target, "--refresh", "--readonly", "--run"}).exitCode, 0);
  ASSERT_FALSE(Exists(target + "only.txt"));
  WriteFile(target + "only.txt", "the user's new file");
  const ProgramResult undo = RunProgram({"--undo"});
  EXPECT_EQ(undo.exitCode, 1);
  EXPECT_NE(undo.err.find("Not restored (something else stands there): " + target + "only.txt"),
            std::string::npos)
      << undo.err;
  EXPECT_EQ(ReadFile(target + "only.txt"), "the user's new file");
  // The old one is still in the trash, and the folder came back whole.
  EXPECT_EQ(ReadFile(EnvOr("XDG_DATA_HOME", "") + "/Trash/files/only.txt"), "only in the target");
  EXPECT_EQ(ReadFile(target + "onlydir/x.txt"), "x");
}

TEST_F(UndoTest, AnotherEntryUnderTheSameNameInTheTrashIsNotBroughtIn) {
  ASSERT_EQ(Run({source, target, "--refresh", "--readonly", "--run"}).exitCode, 0);
  // The trash emptied, and another file trashed since under the same name.
  const std::string trash = EnvOr("XDG_DATA_HOME", "") + "/Trash/";
  Put(trash + "files/only.txt", "someone else's file", 1400000000);
  WriteFile(trash + "info/only.txt.trashinfo",
            "[Trash Info]\nPath=/elsewhere/only.txt\nDeletionDate=2026-12-24T08:00:00\n");
  const ProgramResult undo = RunProgram({"--undo"});
  EXPECT_EQ(undo.exitCode, 1);
  EXPECT_NE(undo.err.find("Not restored (no longer in the trash): " + target + "only.txt"),
            std::string::npos)
      << undo.err;
  EXPECT_FALSE(Exists(target + "only.txt"));
  EXPECT_EQ(ReadFile(trash + "files/only.txt"), "someone else's file");
  EXPECT_EQ(ReadFile(target + "onlydir/x.txt"), "x");  // the folder is still its own
}

TEST_F(UndoTest, AnUndoCanBeUndoneAndAPreviewTouchesNothing) {
  ASSERT_EQ(Run({source, target, "--refresh", "--readonly", "--run"}).exitCode, 0);
  const std::string afterRun = Trees(source, target);
  const ProgramResult preview = RunProgram({"--undo", "--preview"});
  EXPECT_EQ(preview.exitCode, 1) << preview.err;  // same.txt cannot be undone
  EXPECT_NE(preview.out.find("Restore: " + target + "only.txt"), std::string::npos)
      << preview.out;
  EXPECT_EQ(Trees(source, target), afterRun);
  ASSERT_EQ(RunProgram({"--undo"}).exitCode, 1);
  EXPECT_EQ(ReadFile(target + "only.txt"), "only in the target");
  ASSERT_EQ(RunProgram({"--undo"}).exitCode, 0);
  EXPECT_EQ(Trees(source, target), afterRun);
}

TEST_F(UndoTest, AKilledRunIsUndoneToo) {
  const std::string before = Trees(source, target);
  for (int i = 0; i < 3000; ++i)
    Put(source + "many/f" + std::to_string(i), std::string(2000, 'x'), 1600000000);
  const std::string sourceBefore = ListTree(source);
  {
    RunningProgram program;
    ASSERT_TRUE(program.Start({source, target, "--publish", "--run", "--hide"}));
    for (int i = 0; i < 2000 && ReadFile(UndoPath()).size() < 20000; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }  // killed with SIGKILL here
  ASSERT_TRUE(Exists(target + "many")) << "the run was killed before it began";
  ASSERT_EQ(ReadFile(LogPath()).find("Done."), std::string::npos) << "the run ended first";
  const ProgramResult undo = RunProgram({"--undo"});
  ASSERT_FALSE(undo.timedOut);
  EXPECT_FALSE(Exists(target + "many")) << undo.out << undo.err;
  EXPECT_EQ(ListTree(source), sourceBefore);
  EXPECT_EQ(ReadFile(target + "only.txt"), "only in the target");
}

TEST_F(UndoTest, JournalsAreKeptWithTheLogsAndPreviewsKeepThem) {
  WriteSettings({}, "KeepLogs=2\n");
  for (int i = 0; i < 4; ++i) {
    WriteFile(source + "run" + std::to_string(i), "x");
    ASSERT_EQ(Run({source, target, "--publish", "--run"}).exitCode, 0);
  }
  ASSERT_EQ(Run({source, target, "--publish", "--preview"}).exitCode, 0);
  EXPECT_NE(ReadFile(UndoPath()).find(target + "run3"), std::string::npos);
  EXPECT_NE(ReadFile(UndoPath() + ".1").find(target + "run2"), std::string::npos);
  EXPECT_NE(ReadFile(UndoPath() + ".2").find(target + "run1"), std::string::npos);
  EXPECT_FALSE(Exists(UndoPath() + ".3"));
  struct stat st;
  ASSERT_EQ(stat(UndoPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(UndoTest, AnUndoKeepsNoEarlierLogsWhenKeepLogsIsZero) {
  WriteSettings({}, "KeepLogs=0\n");
  ASSERT_EQ(Run({source, target, "--publish", "--readonly", "--run"}).exitCode, 0);
  const std::string logs = EnvOr("XDG_STATE_HOME", "") + "/Dorvalin/Dorvalin.log";
  ASSERT_FALSE(Exists(logs + ".1"));
  (void)RunProgram({"--undo"});
  EXPECT_FALSE(Exists(logs + ".1")) << "the undo kept the run's log";
  EXPECT_FALSE(Exists(UndoPath() + ".1")) << "the undo kept the run's journal";
  EXPECT_FALSE(Exists(target + "new.txt"));
}

// A file the run made that the user has since replaced by a folder of their own is no longer
// what the run left: the folder, and what it holds, stay where they are.
TEST_F(UndoTest, AFolderStandingWhereTheRunMadeAFileIsLeftAlone) {
  ASSERT_EQ(Run({source, target, "--publish", "--readonly", "--run"}).exitCode, 0);
  ASSERT_EQ(ReadFile(target + "new.txt"), "a new file");
  ASSERT_EQ(unlink((target + "new.txt").c_str()), 0);
  MakeFolder(target + "new.txt");
  WriteFile(target + "new.txt/mine", "the user's own");
  const ProgramResult undo = RunProgram({"--undo"});
  EXPECT_EQ(undo.exitCode, 1);
  EXPECT_NE(undo.err.find("Not removed (changed since the run): " + target + "new.txt"),
            std::string::npos)
      << undo.err;
  EXPECT_EQ(ReadFile(target + "new.txt/mine"), "the user's own");
}

TEST_F(UndoTest, ARunThatChangesNothingKeepsTheLastRunsJournal) {
  ASSERT_EQ(Run({source, target, "--refresh", "--readonly", "--run"}).exitCode, 0);
  // Nothing left to do, and a pair refused (its target inside its source): no change.
  ASSERT_EQ(Run({source, target, "--refresh", "--readonly", "--run"}).exitCode, 0);
  ASSERT_EQ(Run({source, source + "sub/", "--publish", "--run"}).exitCode, 1);
  ASSERT_EQ(RunProgram({"--undo"}).exitCode, 1);  // same.txt was updated in place
  EXPECT_EQ(ReadFile(target + "only.txt"), "only in the target");
  EXPECT_EQ(ReadFile(target + "onlydir/x.txt"), "x");
}

TEST_F(UndoTest, WithoutAJournalThereIsNothingToUndo) {
  unlink(UndoPath().c_str());
  const ProgramResult undo = RunProgram({"--undo"});
  EXPECT_EQ(undo.exitCode, 1);
  EXPECT_NE(undo.err.find("there is no run to undo"), std::string::npos) << undo.err;
  EXPECT_EQ(RunProgram({source, "--undo"}).exitCode, 2);
}

}  // namespace
}  // namespace dorvalin::testing
