// A command line that cannot be used gets one line on standard error and exit status 2, and
// changes nothing: no settings file, no log, no file of any pair.

#include <gtest/gtest.h>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

void ExpectOneLineError(const ProgramResult& result, const std::string& text) {
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 2) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(CountLines(result.err, ""), 1) << result.err;
  EXPECT_NE(result.err.find(text), std::string::npos) << result.err;
}

TEST(BadInputTest, UnknownSwitchWritesNothing) {
  const std::string source = MakeTempFolder("src"), target = MakeTempFolder("dst");
  WriteFile(source + "a.txt", "a");
  const std::vector<std::vector<std::string>> lines = {
      {"--frobnicate"},
      {source, target, "--publish", "--run", "--hide", "--bogus"},
      {"--all", "--hide", "-x"},
      {"--copyreplace", "--run", source, target},  // not an action name
      {"/publish", source, target, "--run"},        // our switches start with a dash
  };
  for (const auto& line : lines) {
    const ProgramResult result = RunProgram(line);
    if (line[0] == "/publish") {
      // "/publish" is a positional part here, so this is one too many.
      ExpectOneLineError(result, "/publish");
    } else {
      ExpectOneLineError(result, "unknown switch: ");
    }
    EXPECT_FALSE(Exists(EnvOr("XDG_CONFIG_HOME", "") + "/Dorvalin")) << line[0];
    EXPECT_FALSE(Exists(EnvOr("XDG_STATE_HOME", "") + "/Dorvalin")) << line[0];
    EXPECT_TRUE(RelativeEntries(target).empty());
  }
}

TEST(BadInputTest, UnusableLinesWithAStoredListChangeNothing) {
  const std::string source = MakeTempFolder("src"), target = MakeTempFolder("dst");
  WriteFile(source + "a.txt", "a");
  WriteSettings({{source, target, "", "Only pair", 0}, {source, target + "b/", "", "Second", 0}});
  const std::string settings = ReadFile(SettingsPath());
  struct Case {
    std::vector<std::string> line;
    std::string message;
  } cases[] = {
      {{source, target, "*.tmp", "extra", "--run", "--hide"}, "too many arguments: extra"},
      {{"a", "b", "c", "d"}, "too many arguments: d"},
      {{"3", "--run", "--hide"}, "no such pair: 3"},
      {{"0", "--preview", "--hide"}, "no such pair: 0"},
      {{"99", "--publish", "--run"}, "no such pair: 99"},
      {{"--run", "--hide"}, "--run and --preview need a pair or a source folder"},
      // Nothing to do without a window and without a run.
      {{}, "no display"},
      {{source, target}, "no display"},
  };
  for (const Case& c : cases) {
    ExpectOneLineError(RunProgram(c.line), c.message);
    EXPECT_FALSE(Exists(LogPath())) << c.message;
    EXPECT_EQ(ReadFile(SettingsPath()), settings) << c.message;
    EXPECT_TRUE(RelativeEntries(target).empty()) << c.message;
  }
}

}  // namespace
}  // namespace dorvalin::testing
