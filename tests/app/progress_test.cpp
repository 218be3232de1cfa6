// The status line of a run without a window: on a terminal it shows by itself, rewritten in
// place at most 10 times a second and cut to the terminal's width, and ends with a line feed
// before the summary; through a pipe it shows only when asked for with --progress.

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>

#include <chrono>

#include "app/process_runner.h"
#include "core/path_helpers.h"
#include "session/progress_line.h"

namespace dorvalin::testing {
namespace {

struct TerminalResult {
  int exitCode = -1;
  std::string terminal;  // what the program wrote to the terminal (its standard error)
  std::string out;       // its standard output, into a file
  double seconds = 0;
};

// Runs the program with standard error on a pseudo-terminal of `columns` columns (no output
// processing, so the bytes are the program's own) and standard output into a file.
TerminalResult RunOnTerminal(const std::vector<std::string>& args, unsigned short columns) {
  TerminalResult result;
  const std::string outFile = MakeTempFolder("out") + "stdout.txt";
  struct termios raw = {};
  cfmakeraw(&raw);
  struct winsize size = {};
  size.ws_col = columns;
  size.ws_row = 24;
  std::vector<std::string> env;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME",
                           "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "PATH", "TMPDIR", "LANG", "LC_ALL"})
    if (const char* value = getenv(name)) env.push_back(std::string(name) + "=" + value);
  const auto start = std::chrono::steady_clock::now();
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, &raw, &size);
  if (pid < 0) return result;
  if (pid == 0) {
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_RDONLY);
    if (out < 0 || null < 0 || dup2(out, 1) < 0 || dup2(null, 0) < 0) _exit(126);
    std::vector<char*> argv = {const_cast<char*>(DORVALIN_EXE)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& var : env) envp.push_back(const_cast<char*>(var.c_str()));
    envp.push_back(nullptr);
    execve(DORVALIN_EXE, argv.data(), envp.data());
    _exit(127);
  }
  char buffer[4096];
  for (;;) {
    struct pollfd fd = {master, POLLIN, 0};
    if (poll(&fd, 1, 60000) <= 0) break;  // a guard against a hung program
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO: the program closed its side
    result.terminal.append(buffer, size_t(n));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadFile(outFile);
  return result;
}

// The drawings of the status line: the texts between carriage returns, blanks at the end (that
// wipe a longer drawing) left out, empty ones (a wiped row) skipped.
std::vector<std::string> Drawings(const std::string& terminal) {
  std::vector<std::string> drawings;
  size_t start = 0;
  while (start < terminal.size()) {
    size_t end = terminal.find_first_of("\r\n", start);
    if (end == std::string::npos) end = terminal.size();
    std::string text = terminal.substr(start, end - start);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) drawings.push_back(text);
    start = end + 1;
  }
  return drawings;
}

class ProgressTest : public ::testing::Test {
 protected:
  // Enough small files that the run lasts a while, and one large file.
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    for (int i = 0; i < kFiles - 1; ++i) {
      WriteFile(source + "f" + std::to_string(i) + ".txt", std::string(size_t(1000 + i), 'x'));
      totalBytes += uint64_t(1000 + i);
    }
    WriteFile(source + "large.bin", std::string(12 << 20, 'y'));
    totalBytes += 12 << 20;
  }

  static constexpr int kFiles = 1500;
  std::string source, target;
  uint64_t totalBytes = 0;
};

TEST_F(ProgressTest, OnATerminalTheLineIsRewrittenInPlaceAndEndsBeforeTheSummary) {
  const unsigned short columns = 72;
  // The second run changes nothing, and still goes through every byte the copier compares.
  for (const char* run : {"first", "no change"}) {
    const TerminalResult result =
        RunOnTerminal({source, target, "--publish", "--run", "--hide"}, columns);
    ASSERT_EQ(result.exitCode, 0) << run << result.terminal;
    EXPECT_EQ(ReadFile(target + "large.bin").size(), size_t(12 << 20));
    const std::vector<std::string> drawings = Drawings(result.terminal);
    ASSERT_GE(drawings.size(), 2u) << run << result.terminal;
    for (const std::string& text : drawings) EXPECT_LT(TextWidth(text), columns) << text;
    // At most 10 a second, with the first and the last drawing besides.
    EXPECT_LE(double(drawings.size()), 10 * result.seconds + 3) << run << result.terminal;
    const std::string total = FormatSize(double(totalBytes));
    EXPECT_EQ(drawings.back().rfind("Copying 100% " + total + "/" + total + " ", 0), 0u)
        << run << ": " << drawings.back();
    EXPECT_NE(drawings.back().find(" left " + FormatGrouped(kFiles) + "/" +
                                   FormatGrouped(kFiles)), std::string::npos)
        << run << drawings.back();
    // The line ends with a line feed; the summary goes to standard output after it.
    EXPECT_EQ(result.terminal.back(), '\n') << run;
    EXPECT_EQ(result.terminal.find('\n'), result.terminal.size() - 1) << run;
    EXPECT_EQ(result.out.rfind("Done.  ", 0), 0u) << run << result.out;
  }
}

TEST_F(ProgressTest, ShowsOnlyWhereSomeoneWatches) {
  struct Case {
    std::vector<std::string> extra;
    bool terminal;
    bool shown;
  } cases[] = {
      {{}, true, true},
      {{"--verbose"}, true, false},             // every line goes there already
      {{"--verbose", "--progress"}, true, true},
      {{}, false, false},                       // a pipe, cron, a file
      {{"--PROGRESS"}, false, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> line = {source, target, "--publish", "--preview", "--hide"};
    line.insert(line.end(), c.extra.begin(), c.extra.end());
    std::string err;
    if (c.terminal) {
      const TerminalResult result = RunOnTerminal(line, 80);
      ASSERT_EQ(result.exitCode, 0) << result.terminal;
      err = result.terminal;
    } else {
      const ProgramResult result = RunProgram(line);
      ASSERT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.out.find('\r'), std::string::npos);
      err = result.err;
    }
    const std::string what = (c.terminal ? "terminal" : "pipe") + std::string(" ") +
                             (c.extra.empty() ? "" : c.extra[0]);
    EXPECT_EQ(err.find("Previewing 100% ") != std::string::npos, c.shown) << what << err;
    if (!c.shown) EXPECT_EQ(err, "") << what;
  }
  EXPECT_EQ(RelativeEntries(target), std::vector<std::string>{});
}

}  // namespace
}  // namespace dorvalin::testing
