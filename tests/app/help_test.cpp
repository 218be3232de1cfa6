// --help keeps the system's list of switches and teaches the rest: the synopsis, a line per
// action, the exit statuses, the files, and three examples that can be pasted.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

// The lines of the section that starts with the line `title`, up to the next empty line.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& title) {
  auto it = std::find(lines.begin(), lines.end(), title);
  std::vector<std::string> section;
  if (it == lines.end()) return section;
  for (++it; it != lines.end() && !it->empty(); ++it) section.push_back(*it);
  return section;
}

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProgramResult result = RunProgram({"--help"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    text = result.out;
    lines = Lines(text);
  }
  bool HasLine(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::string text;
  std::vector<std::string> lines;
};

TEST_F(HelpTest, ListsTheSwitchesOfTheProgramItself) {
  for (const char* line : {"--Verbose - Print every report line on standard output",
                           "--Help - Print this text", "--Version - Print the program's version"})
    EXPECT_TRUE(HasLine(line)) << line << "\n" << text;
  EXPECT_NE(text.find("\n--Progress - Show a progress line on standard error"), std::string::npos);
  EXPECT_NE(text.find("\n--ReadOnly - "), std::string::npos);
  EXPECT_NE(text.find("\n--NoReadOnly - "), std::string::npos);
}

TEST_F(HelpTest, HasTheSynopsisAndOneLinePerAction) {
  EXPECT_TRUE(HasLine("Usage: dorvalin [SOURCE [TARGET [EXCLUDE]]] [SWITCHES]")) << text;
  const std::vector<std::string> actions = Section(lines, "Actions:");
  const char* const names[] = {"Publish", "Update",       "Sync",   "Refresh", "Copy",
                               "Copy-Replace", "Move", "Move-Replace", "Rename", "Delete"};
  ASSERT_EQ(actions.size(), 10u) << text;
  for (size_t i = 0; i < 10; ++i) {
    const std::string start = std::string("  ") + names[i] + " ";
    EXPECT_EQ(actions[i].rfind(start, 0), 0u) << actions[i];
    EXPECT_GT(actions[i].size(), 30u) << actions[i];  // a description, not just the name
  }
}

TEST_F(HelpTest, GivesTheExitStatusesAndTheFiles) {
  const std::vector<std::string> status = Section(lines, "Exit status:");
  for (const char* code : {"  0  ", "  1  ", "  2  "})
    EXPECT_EQ(std::count_if(status.begin(), status.end(),
                            [&](const std::string& l) { return l.rfind(code, 0) == 0; }),
              1)
        << code << "\n" << text;
  const std::vector<std::string> files = Section(lines, "Files:");
  ASSERT_GE(files.size(), 2u) << text;
  EXPECT_NE(files[0].find("~/.config/Dorvalin/Dorvalin.conf"), std::string::npos);
  EXPECT_NE(files[1].find("~/.local/state/Dorvalin/Dorvalin.log"), std::string::npos);
}

// A preview, a crontab line naming the program by its full path, and a batch of stored pairs.
TEST_F(HelpTest, GivesThreeExamples) {
  const std::vector<std::string> examples = Section(lines, "Examples:");
  std::vector<std::string> commands;
  for (const std::string& line : examples)
    if (line.rfind("  ", 0) == 0 && line.rfind("      ", 0) != 0) commands.push_back(line);
  ASSERT_EQ(commands.size(), 3u) << text;
  EXPECT_NE(commands[0].find(" --preview"), std::string::npos) << commands[0];
  EXPECT_EQ(commands[1].rfind("  0 3 * * *  /", 0), 0u) << commands[1];
  EXPECT_NE(commands[1].find("/bin/dorvalin "), std::string::npos) << commands[1];
  EXPECT_NE(commands[1].find(" --run --hide"), std::string::npos) << commands[1];
  EXPECT_NE(commands[2].find(" --all"), std::string::npos) << commands[2];
}

}  // namespace
}  // namespace dorvalin::testing
