#pragma once
// The action log: the last run's report lines, one file, rewritten at every run start. Each
// report is one write on an open descriptor, so what a run reported is in the file even if the
// process is killed a moment later, without reopening the file for every line. The log is a
// regular file or nothing: it is opened without following a link and without blocking, and
// anything else at its path (a FIFO, a folder, a device) is left alone. It is written only by a
// run that holds the run lock (core/run_lock.h).

#include <string>

namespace dorvalin {

struct Engine;
struct ReportLine;

class ActionLog {
 public:
  ActionLog() = default;
  ActionLog(const ActionLog&) = delete;
  ActionLog& operator=(const ActionLog&) = delete;
  ~ActionLog();

  void SetPath(const std::string& path);
  const std::string& Path() const { return m_path; }
  // Writes `text` as it is; `append` false rewrites the file from empty. A read-only log is
  // still written and stays read-only. Returns false when the text could not be written. After
  // a failure the rest of the run writes nothing (a log with holes would mislead), until the
  // next rewrite from empty.
  bool Write(const std::string& text, bool append);
  // Once per failed run: "Error: the log cannot be written: PATH (reason)"; empty otherwise.
  [[nodiscard]] std::string TakeFailureMessage();
  bool Failed() const { return m_failed; }
  // Closes the file at the end of a run; the next write opens it again.
  void Close();

 private:
  bool Open(bool append);
  void Fail(const std::string& reason);
  std::string m_path;
  int m_fd = -1;
  bool m_failed = false;
  bool m_told = false;
  std::string m_reason;
};

// $XDG_STATE_HOME/Dorvalin/Dorvalin.log (~/.local/state/Dorvalin/Dorvalin.log).
std::string DefaultLogPath();

// Writes `text` to the file at `path` (appending or rewriting), keeping the file's permissions;
// false when it is not a regular file or cannot be written.
bool AppendToLog(const std::string& path, const std::string& text, bool append);

// Writes a report to the log and, in a preview, its pieces to the preview list (the first one
// ticked when the report is checked). Counts failure lines for the exit status.
void AddReportLine(Engine& engine, const ReportLine& line);

// Logs "Error: " and the message, and shows the message in a warning box (standard error
// without a window). Stops nothing by itself.
void ShowError(Engine& engine, const std::string& message);

}  // namespace dorvalin
