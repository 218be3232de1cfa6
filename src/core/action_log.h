#pragma once
// The action log: the last run's report lines, one file, rewritten at every run start. Each
// report is one write on an open descriptor, so what a run reported is in the file even if the
// process is killed a moment later, without reopening the file for every line.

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
  // still written and stays read-only. Returns false when the text could not be written.
  bool Write(const std::string& text, bool append);
  // Closes the file at the end of a run; the next write opens it again.
  void Close();

 private:
  bool Open(bool append);
  std::string m_path;
  int m_fd = -1;
};

// $XDG_STATE_HOME/Dorvalin/Dorvalin.log (~/.local/state/Dorvalin/Dorvalin.log).
std::string DefaultLogPath();

// Writes `text` to the file at `path` (appending or rewriting), keeping the file's permissions.
bool AppendToLog(const std::string& path, const std::string& text, bool append);

// Writes a report to the log and, in a preview, its pieces to the preview list (the first one
// ticked when the report is checked). Counts failure lines for the exit status.
void AddReportLine(Engine& engine, const ReportLine& line);

// Logs "Error: " and the message, and shows the message in a warning box (standard error
// without a window). Stops nothing by itself.
void ShowError(Engine& engine, const std::string& message);

}  // namespace dorvalin
