#pragma once
// Starts the real dorvalin program as a process, the way cron or a shell would: its own
// arguments, the test's HOME and XDG folders, no display, standard input from /dev/null, and
// standard output and error captured. Also the settings file and the log the program uses, so
// tests can write a pair list by hand and read back what a run left.

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program did not exit by itself
  int signal = 0;     // the signal that ended it, if any
  bool timedOut = false;
  std::string out;  // standard output
  std::string err;  // standard error
};

struct ProgramOptions {
  std::string workingFolder;                                 // empty: the test's own
  std::vector<std::pair<std::string, std::string>> extraEnv;  // added or replacing
  unsigned timeoutSeconds = 60;  // a guard against a hung program, not a measure of speed
  // For a test that needs the program to block on its standard output at a known moment: the
  // pipe's capacity (0: the system's) and bytes put into it before the program starts.
  size_t stdoutPipeSize = 0;
  std::string stdoutPrefill;
  // Closes the reading end of standard output at once, as `| head` does when it has enough.
  bool closeStdout = false;
  // Runs the program as "nobody" (65534, no extra groups) when the test runs as root, for tests
  // of permissions, which root bypasses.
  bool unprivileged = false;
};

inline std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = getenv(name);
  return value && *value ? value : fallback;
}

// The files the program keeps for this test process (test_main.cpp set the XDG folders).
inline std::string SettingsPath() { return EnvOr("XDG_CONFIG_HOME", "") + "/Dorvalin/Dorvalin.conf"; }
inline std::string LogPath() { return EnvOr("XDG_STATE_HOME", "") + "/Dorvalin/Dorvalin.log"; }
inline std::string HomePath() { return EnvOr("HOME", ""); }

class RunningProgram {
 public:
  RunningProgram() = default;
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    CloseFd(m_out);
    CloseFd(m_err);
  }

  // Starts DORVALIN_EXE with `args`. Returns false when the process could not be started.
  bool Start(const std::vector<std::string>& args, const ProgramOptions& options = {}) {
    m_options = options;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    if (pipe2(err, O_CLOEXEC) != 0) return false;
    if (options.stdoutPipeSize > 0) fcntl(out[1], F_SETPIPE_SZ, int(options.stdoutPipeSize));
    if (!options.stdoutPrefill.empty() &&
        write(out[1], options.stdoutPrefill.data(), options.stdoutPrefill.size()) !=
            ssize_t(options.stdoutPrefill.size()))
      return false;
    std::vector<std::string> env = Environment(options);
    const std::string program = options.unprivileged ? ProgramForNobody() : DORVALIN_EXE;
    m_pid = fork();
    if (m_pid < 0) return false;
    if (m_pid == 0)
      ExecChild(program, args, env, out[1], err[1], options.workingFolder, options.unprivileged);
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
    if (options.closeStdout) CloseFd(m_out);
    m_deadline = NowMs() + int64_t(options.timeoutSeconds) * 1000;
    return true;
  }

  pid_t Pid() const { return m_pid; }
  void Signal(int signal) {
    if (m_pid > 0) kill(m_pid, signal);
  }

  // Whether the program is still running (it is not reaped here).
  bool Running() const {
    if (m_pid <= 0) return false;
    siginfo_t info = {};
    return waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  }

  // Waits until `path` holds `text` while the program runs, without reading its output. Returns
  // false when the program ended first or the guard ran out.
  bool WaitForFileText(const std::string& path, const std::string& text) {
    while (NowMs() < m_deadline) {
      if (ReadFile(path).find(text) != std::string::npos) return true;
      if (!Running()) return false;
      struct timespec pause = {0, 2 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    return false;
  }

  // Reads both streams to their end and reaps the program; kills it when the guard runs out.
  ProgramResult Wait() {
    ProgramResult result;
    result.timedOut = !Drain(result);
    if (result.timedOut) kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
  }

 private:
  static int64_t NowMs() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }

  static void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  // The test's own folders and locale are passed on; DISPLAY and WAYLAND_DISPLAY are not.
  static std::vector<std::string> Environment(const ProgramOptions& options) {
    static const char* const kPassed[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                                          "XDG_DATA_HOME",  "XDG_CACHE_HOME",  "XDG_RUNTIME_DIR",
                                          "PATH",           "TMPDIR",          "LANG",
                                          "LC_ALL"};
    std::vector<std::pair<std::string, std::string>> vars;
    for (const char* name : kPassed) {
      if (const char* value = getenv(name)) vars.emplace_back(name, value);
    }
    for (const auto& extra : options.extraEnv) {
      bool replaced = false;
      for (auto& var : vars) {
        if (var.first == extra.first) var.second = extra.second, replaced = true;
      }
      if (!replaced) vars.push_back(extra);
    }
    std::vector<std::string> env;
    for (const auto& var : vars) env.push_back(var.first + "=" + var.second);
    return env;
  }

  // The build folder may lie in a folder only its owner can enter (a clone in a mktemp folder):
  // an unprivileged run starts a copy of the program kept in the test's own root instead.
  static std::string ProgramForNobody() {
    const std::string copy = TestRoot() + "/dorvalin-for-nobody";
    if (!Exists(copy)) {
      WriteFile(copy, ReadFile(DORVALIN_EXE));
      chmod(copy.c_str(), 0755);
    }
    chmod(TestRoot().c_str(), 0711);
    return copy;
  }

  [[noreturn]] static void ExecChild(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::vector<std::string>& env, int out, int err,
                                     const std::string& folder, bool unprivileged) {
    int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (unprivileged && geteuid() == 0 && !DropToNobody()) _exit(125);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (const std::string& var : env) envp.push_back(const_cast<char*>(var.c_str()));
    envp.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }

  // Returns false when the guard ran out before both streams ended.
  bool Drain(ProgramResult& result) {
    char buffer[65536];
    while (m_out >= 0 || m_err >= 0) {
      const int64_t left = m_deadline - NowMs();
      if (left <= 0) return false;
      struct pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
      if (poll(fds, 2, int(left)) < 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          (i == 0 ? result.out : result.err).append(buffer, size_t(n));
        } else if (n == 0 || errno != EINTR) {
          CloseFd(i == 0 ? m_out : m_err);
        }
      }
    }
    return true;
  }

  ProgramOptions m_options;
  pid_t m_pid = -1;
  int m_out = -1;
  int m_err = -1;
  int64_t m_deadline = 0;
};

// Runs the program to its end.
inline ProgramResult RunProgram(const std::vector<std::string>& args,
                                const ProgramOptions& options = {}) {
  RunningProgram program;
  if (!program.Start(args, options)) return {};
  return program.Wait();
}

// One pair of a hand-written settings file.
struct StoredPair {
  std::string source, target, exclude, description;
  int action = 0;
  bool select = true;
  bool updateNewer = true;
  bool readOnly = false;
};

// Writes the settings file by hand, as a user or an older version would: the pairs under [MRU]
// and `settings` ("Key=value" lines) under [Settings].
inline void WriteSettings(const std::vector<StoredPair>& pairs,
                          const std::string& settings = "") {
  std::string text = "[MRU]\nCount=" + std::to_string(pairs.size()) + "\n";
  for (size_t i = 0; i < pairs.size(); ++i) {
    const StoredPair& p = pairs[i];
    const std::string n = std::to_string(i + 1);
    text += "Source" + n + "=" + p.source + "\nTarget" + n + "=" + p.target + "\nExclude" + n +
            "=" + p.exclude + "\nDescription" + n + "=" + p.description + "\nAction" + n + "=" +
            std::to_string(p.action) + "\nSelect" + n + "=" + (p.select ? "True" : "False") +
            "\nUpdateNewer" + n + "=" + (p.updateNewer ? "True" : "False") + "\nReadOnly" + n +
            "=" + (p.readOnly ? "True" : "False") + "\n";
  }
  text += "\n[Settings]\n" + settings;
  WriteFile(SettingsPath(), text);
}

inline std::string Lower(std::string text) {
  for (char& c : text) c = char(tolower(static_cast<unsigned char>(c)));
  return text;
}

// A value of the settings file, names matched without regard to case; `fallback` when absent.
inline std::string SettingsValue(const std::string& section, const std::string& key,
                                 const std::string& fallback = "<absent>") {
  const std::string text = ReadFile(SettingsPath());
  std::string current;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line[0] == '[') {
      current = Lower(line.substr(1, line.find(']') - 1));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || current != Lower(section)) continue;
    std::string name = line.substr(0, eq);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (Lower(name) != Lower(key)) continue;
    size_t v = eq + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    return line.substr(v);
  }
  return fallback;
}

// The lines of `text` (split at line feeds).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// How many lines of `text` start with `prefix`.
inline int CountLines(const std::string& text, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : Lines(text)) count += line.compare(0, prefix.size(), prefix) == 0;
  return count;
}

}  // namespace dorvalin::testing
