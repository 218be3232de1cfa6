// What a run without a window reports is what happened, in a form a script can read: dates in
// one form whatever the locale, every file the run created counted and listed.

#include <gtest/gtest.h>
#include <time.h>

#include <regex>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

// The local time `plus` seconds from now. time() may lag the clock the program reads by a tick,
// so the bound after a run is taken a second later.
std::string LocalNow(int plus = 0) {
  const time_t now = time(nullptr) + plus;
  struct tm local;
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The date and time at the end of `line`, or "" when it ends in none of the form.
std::string TrailingDate(const std::string& line) {
  static const std::regex form(".*[^0-9]([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2})$");
  std::smatch match;
  return std::regex_match(line, match, form) ? match[1].str() : "";
}

std::string LineStarting(const std::string& text, const std::string& prefix) {
  for (const std::string& line : Lines(text))
    if (line.compare(0, prefix.size(), prefix) == 0) return line;
  return "";
}

TEST(HonestReport, DatesReadTheSameInEveryLocale) {
  const std::string source = MakeTempFolder("src");
  WriteFile(source + "a.txt", "a");
  for (const char* lang : {"de_DE.UTF-8", "en_US.UTF-8", "ar_EG.UTF-8", "ja_JP.UTF-8", "fa_IR",
                           "C", ""}) {
    const std::string target = MakeTempFolder("dst");
    ProgramOptions options;
    options.extraEnv = {{"LANG", lang}, {"LC_ALL", lang}, {"LC_TIME", lang}};
    const std::string before = LocalNow();
    const ProgramResult result = RunProgram({source, target, "--publish", "--run", "--hide"},
                                            options);
    const std::string after = LocalNow(1);
    ASSERT_EQ(result.exitCode, 0) << lang << ": " << result.err;
    const std::string log = ReadFile(LogPath());
    const std::string lines[] = {LineStarting(result.out, "Done."), LineStarting(log, "Done."),
                                 LineStarting(log, "Dorvalin ")};
    for (const std::string& line : lines) {
      const std::string date = TrailingDate(line);
      EXPECT_NE(date, "") << lang << ": " << line;
      // The local time of the run, to the second: the form sorts as the time does.
      EXPECT_LE(before, date) << lang << ": " << line;
      EXPECT_LE(date, after) << lang << ": " << line;
    }
    EXPECT_NE(lines[2].find(" - Started at "), std::string::npos) << lines[2];
  }
}

// A Publish of empty files reports each one it created, in the log, on standard output with
// --verbose and in the summary; a second run finds them equal and lists nothing.
TEST(HonestReport, NewEmptyFilesAreListedAndCounted) {
  const std::string source = MakeTempFolder("src"), target = MakeTempFolder("dst");
  for (const char* name : {"e1", "e2", "sub/e3"}) WriteFile(source + name, "");
  WriteFile(source + "full.txt", "12345");
  const std::string before = ListTree(target);
  const ProgramResult preview =
      RunProgram({source, target, "--publish", "--preview", "--hide", "--verbose"});
  EXPECT_EQ(preview.exitCode, 0) << preview.err;
  EXPECT_EQ(CountLines(preview.out, "Copy: "), 4) << preview.out;
  EXPECT_EQ(ListTree(target), before);

  const ProgramResult run = RunProgram({source, target, "--publish", "--run", "--hide"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Done.  5 bytes written in 4 Files, 0 Files deleted. ", 0), 0u)
      << run.out;
  const std::string log = ReadFile(LogPath());
  for (const char* line : {"Copied: e1", "Copied: e2", "Copied: sub/e3", "Copied: full.txt"})
    EXPECT_EQ(CountLines(log, line), 1) << line << "\n" << log;
  EXPECT_EQ(RelativeEntries(target),
            (std::vector<std::string>{"e1", "e2", "full.txt", "sub/", "sub/e3"}));

  const ProgramResult again = RunProgram({source, target, "--publish", "--run", "--hide"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out.rfind("Done.  0 bytes written in 0 Files, 0 Files deleted. ", 0), 0u)
      << again.out;
  EXPECT_EQ(CountLines(ReadFile(LogPath()), "Copied: "), 0);
}

}  // namespace
}  // namespace dorvalin::testing
