// Which pair a --run or --preview from the command line runs: a stored pair by number, by its
// description or by its folders, or a new pair given by folder paths (relative ones made
// absolute, "~/" the home folder), and which action runs it.

#include <gtest/gtest.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

// The pair headers ("Action: ..." lines) of the last run's log.
std::vector<std::string> Headers() {
  std::vector<std::string> headers;
  for (const std::string& line : Lines(ReadFile(LogPath())))
    if (line.rfind("Action: ", 0) == 0) headers.push_back(line);
  return headers;
}

class PairSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = MakeTempFolder("work");
    const char* const names[] = {"Photos", "Music", "Letters"};
    for (int i = 0; i < 3; ++i) {
      sources[i] = work + names[i] + "/";
      targets[i] = work + "copies/" + names[i] + "/";
      WriteFile(sources[i] + names[i] + ".txt", names[i]);
      MakeFolder(targets[i]);
    }
    // Pair 2 is an Update: it only updates files the target already holds.
    WriteFile(targets[1] + "Music.txt", "old");
    SetMtime(targets[1] + "Music.txt", 1000000000);
    pairs = {{sources[0], targets[0], "", "Holiday photos", 0},
             {sources[1], targets[1], "", "Music backup", 1},
             {sources[2], targets[2], "", "Letters backup", 0}};
    WriteSettings(pairs);
  }

  // Which of the three targets received its file.
  std::string RanPairs() const {
    const char* const names[] = {"Photos", "Music", "Letters"};
    std::string ran;
    for (int i = 0; i < 3; ++i)
      if (ReadFile(targets[i] + names[i] + ".txt") == names[i]) ran += std::to_string(i + 1);
    return ran;
  }

  ProgramResult Run(std::vector<std::string> args) {
    ProgramOptions options;
    options.workingFolder = work;
    return RunProgram(args, options);
  }

  std::string work, sources[3], targets[3];
  std::vector<StoredPair> pairs;
};

TEST_F(PairSelectionTest, ByNumberOrTextRunsExactlyThatPair) {
  struct Case {
    std::string part;
    std::string ran;
    std::string header;
  } cases[] = {
      {"2", "2", "Action: Update Music backup"},
      {"3", "3", "Action: Publish Letters backup"},
      {"2.5", "2", "Action: Update Music backup"},  // halves go to the even neighbour
      {"holiday PHOTOS", "1", "Action: Publish Holiday photos"},  // description, any case
      {"letters", "3", "Action: Publish Letters backup"},         // description containing it
      {"music", "2", "Action: Update Music backup"},
      // An equal description wins before the other pairs that contain the text.
      {"music BACKUP", "2", "Action: Update Music backup"},
  };
  for (const Case& c : cases) {
    SetUp();  // fresh folders and settings for each case
    const ProgramResult result = Run({c.part, "--run", "--hide"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << c.part << ": " << result.err;
    EXPECT_EQ(RanPairs(), c.ran) << c.part;
    EXPECT_EQ(Headers(), std::vector<std::string>{c.header}) << c.part;
  }
}

TEST_F(PairSelectionTest, TextMatchingSeveralPairsListsThemAndRunsNothing) {
  const std::string settings = ReadFile(SettingsPath());
  const ProgramResult result = Run({"backup", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("backup"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("2: Music backup"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("3: Letters backup"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("Holiday"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(RanPairs(), "");
  EXPECT_FALSE(Exists(LogPath()));
  EXPECT_EQ(ReadFile(SettingsPath()), settings);
}

TEST_F(PairSelectionTest, NameThatNamesNothingIsRefused) {
  const std::string settings = ReadFile(SettingsPath());
  for (const std::string& part :
       std::vector<std::string>{"nothing-like-it", work + "no/such/folder/", "no/such"}) {
    for (const char* mode : {"--run", "--preview"}) {
      const ProgramResult result = Run({part, mode, "--hide"});
      EXPECT_EQ(result.exitCode, 2) << part;
      EXPECT_EQ(result.err, "dorvalin: no such folder or pair: " + part + "\n");
      EXPECT_EQ(RanPairs(), "");
      EXPECT_FALSE(Exists(LogPath())) << part;
      EXPECT_EQ(ReadFile(SettingsPath()), settings);
    }
  }
}

TEST_F(PairSelectionTest, FolderPathsOfAStoredPairRunThatPair) {
  // Relative paths, without their separators: made absolute, they name stored pair 2.
  const ProgramResult result = Run({"Music", "copies/Music", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(RanPairs(), "2");
  EXPECT_EQ(Headers(), std::vector<std::string>{"Action: Update Music backup"});
  EXPECT_EQ(SettingsValue("MRU", "Count"), "3");
  EXPECT_EQ(SettingsValue("MRU", "Source2"), sources[1]);
}

TEST_F(PairSelectionTest, NewFolderPairIsPublishedAndStored) {
  const std::string source = work + "Video/", target = work + "elsewhere/Video/";
  WriteFile(source + "sub/clip.txt", "clip");
  MakeFolder(target);  // a target folder must exist: a missing one is more often an unmounted disk
  const ProgramResult result = Run({"Video", "elsewhere/Video/", "--publish", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(target + "sub/clip.txt"), "clip");
  EXPECT_EQ(Headers(), std::vector<std::string>{"Action: Publish Publish Video"});
  EXPECT_EQ(SettingsValue("MRU", "Count"), "4");
  EXPECT_EQ(SettingsValue("MRU", "Source1"), source);
  EXPECT_EQ(SettingsValue("MRU", "Target1"), target);
  EXPECT_EQ(SettingsValue("MRU", "Action1"), "0");
  // The stored pairs moved down one number, each with its own tick.
  EXPECT_EQ(SettingsValue("MRU", "Source2"), sources[0]);
  EXPECT_EQ(SettingsValue("MRU", "Source4"), sources[2]);
}

TEST_F(PairSelectionTest, HomePathsAreExpanded) {
  const std::string home = HomePath() + "/";
  WriteFile(home + "Notes/todo.txt", "todo");
  MakeFolder(home + "NotesCopy");
  const ProgramResult result =
      Run({"~/Notes", "~/NotesCopy/", "*.tmp", "--publish", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(home + "NotesCopy/todo.txt"), "todo");
  EXPECT_EQ(SettingsValue("MRU", "Source1"), home + "Notes/");
  EXPECT_EQ(SettingsValue("MRU", "Target1"), home + "NotesCopy/");
  EXPECT_EQ(SettingsValue("MRU", "Exclude1"), "*.tmp");
}

// A single file and a folder with a file pattern are sources as a folder is; a bare name that
// no pair's text matches is a file in the working folder.
TEST_F(PairSelectionTest, FileAndPatternSources) {
  const std::string home = HomePath() + "/";
  WriteFile(home + "notes/a.txt", "a");
  WriteFile(home + "notes/b.txt", "b");
  WriteFile(home + "notes/c.doc", "c");
  WriteFile(work + "report.txt", "report");
  struct Case {
    std::string source;
    std::vector<std::string> copied;
    std::string stored;
  } cases[] = {
      {"~/notes/*.txt", {"a.txt", "b.txt"}, home + "notes/*.txt"},
      {"~/notes/c.doc", {"c.doc"}, home + "notes/c.doc"},
      {"report.txt", {"report.txt"}, work + "report.txt"},
  };
  for (const Case& c : cases) {
    const std::string target = MakeTempFolder("out");
    const ProgramResult result = Run({c.source, target, "--publish", "--run", "--hide"});
    EXPECT_EQ(result.exitCode, 0) << c.source << ": " << result.err;
    EXPECT_EQ(RelativeEntries(target), c.copied) << c.source;
    EXPECT_EQ(SettingsValue("MRU", "Source1"), c.stored) << c.source;
    EXPECT_EQ(SettingsValue("MRU", "Target1"), target) << c.source;
  }
}

TEST_F(PairSelectionTest, PositionalAfterDoubleDashIsAPathNotASwitch) {
  WriteFile(work + "-odd/file.txt", "odd");
  MakeFolder(work + "odd-copy");
  const ProgramResult result = Run({"--publish", "--run", "--hide", "--", "-odd/", "odd-copy"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(work + "odd-copy/file.txt"), "odd");
}

// Copy keeps an existing target and writes a copy beside it; Copy-Replace replaces it. The
// whole word decides, so --copy-replace is never taken for --copy.
TEST_F(PairSelectionTest, CopyReplaceSwitchSelectsCopyReplace) {
  struct Case {
    const char* word;
    const char* header;
    size_t entries;
  } cases[] = {{"--copy-replace", "Action: Copy-Replace Copy-Replace Photos", 1},
               {"--COPY", "Action: Copy Copy Photos", 2}};
  for (const Case& c : cases) {
    const std::string target = MakeTempFolder("copy");
    WriteFile(target + "Photos.txt", "older");
    SetMtime(target + "Photos.txt", 1000000000);
    const ProgramResult result = Run({"Photos", target, c.word, "--run", "--hide"});
    EXPECT_EQ(result.exitCode, 0) << c.word << ": " << result.err;
    EXPECT_EQ(Headers(), std::vector<std::string>{c.header}) << c.word;
    EXPECT_EQ(RelativeEntries(target).size(), c.entries) << c.word;
    EXPECT_EQ(ReadFile(target + "Photos.txt"), c.entries == 1 ? "Photos" : "older") << c.word;
  }
}

// A stored pair keeps its own action in a batch, but a word given with --run is what the user
// asked for: a cron line that says --publish never runs a Refresh.
TEST_F(PairSelectionTest, ActionSwitchWithRunWinsOverTheStoredAction) {
  pairs[0].action = 3;  // Refresh: would delete what the source does not hold
  WriteSettings(pairs);
  WriteFile(targets[0] + "keep.txt", "kept");
  const ProgramResult result = Run({"1", "--publish", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Headers(), std::vector<std::string>{"Action: Publish Holiday photos"});
  EXPECT_EQ(ReadFile(targets[0] + "keep.txt"), "kept");
  EXPECT_EQ(ReadFile(targets[0] + "Photos.txt"), "Photos");
}

TEST_F(PairSelectionTest, StoredActionRunsWithoutASwitch) {
  pairs[0].action = 3;  // Refresh
  WriteSettings(pairs);
  WriteFile(targets[0] + "gone.txt", "not in the source");
  const ProgramResult result = Run({"Holiday photos", "--run", "--hide"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Headers(), std::vector<std::string>{"Action: Refresh Holiday photos"});
  EXPECT_FALSE(Exists(targets[0] + "gone.txt"));
}

}  // namespace
}  // namespace dorvalin::testing
