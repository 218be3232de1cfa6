#include "core/action_log.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/engine.h"
#include "core/report_vocabulary.h"
#include "platform/environment.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

// Opens the log, lifting a read-only mode for the moment of the open so a read-only log is still
// written; the file keeps its mode.
int OpenLogFile(const std::string& path, bool append) {
  platform::MakeSureDirectoryPathExists(path);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_APPEND | (append ? 0 : O_TRUNC);
  struct stat st;
  bool lifted = false;
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
    lifted = chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
  }
  int fd = open(path.c_str(), flags, 0644);
  if (lifted) chmod(path.c_str(), st.st_mode & 07777);
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  return platform::WriteAll(fd, text.data(), text.size());
}

}  // namespace

ActionLog::~ActionLog() { Close(); }

void ActionLog::SetPath(const std::string& path) {
  Close();
  m_path = path;
}

bool ActionLog::Open(bool append) {
  Close();
  m_fd = OpenLogFile(m_path, append);
  return m_fd >= 0;
}

bool ActionLog::Write(const std::string& text, bool append) {
  if (m_path.empty()) return false;
  if ((!append || m_fd < 0) && !Open(append)) return false;
  return WriteAll(m_fd, text);
}

void ActionLog::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

std::string DefaultLogPath() { return platform::StateHome() + "/Dorvalin/Dorvalin.log"; }

bool AppendToLog(const std::string& path, const std::string& text, bool append) {
  int fd = OpenLogFile(path, append);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text);
  close(fd);
  return ok;
}

void AddReportLine(Engine& engine, const ReportLine& line) {
  // A log that cannot be written never stops a run; the preview list still gets the report.
  (void)engine.log.Write(line.Text() + "\n", line.append);
  if (line.kind == ReportKind::Failure) ++engine.state.FailureCount;
  if (engine.state.PreviewMode && engine.state.PreviewWindow) {
    for (size_t i = 0; i < line.pieces.size(); ++i)
      engine.host.AddPreviewEntry(line.pieces[i], line.checked && i == 0);
  }
  engine.host.ReportWritten(line);
}

void ShowError(Engine& engine, const std::string& message) {
  AddReportLine(engine, report::Error(message));
  engine.host.ShowWarning(message);
}

}  // namespace dorvalin
