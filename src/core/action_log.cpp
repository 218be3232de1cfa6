#include "core/action_log.h"

#include <errno.h>
#include <string.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/engine.h"
#include "core/log_files.h"
#include "core/report_vocabulary.h"
#include "platform/environment.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

struct Opened {
  int fd = -1;
  std::string reason;  // why it is not open
};

std::string ReasonOf(int error) {
  if (error == ELOOP) return "a symbolic link";
  if (error == EISDIR) return "a folder";
  // A FIFO that no one reads.
  if (error == ENXIO) return "not a regular file";
  return strerror(error);
}

// Opens the log, lifting a read-only mode for the moment of the open so a read-only log is still
// written; the file keeps its mode. Only a regular file is kept open, and only it is emptied.
Opened OpenLogFile(const std::string& path, bool append) {
  Opened result;
  (void)MakeLogFolder(path);
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_APPEND;
  // The mode is lifted through a handle of the file itself, never by its name, so a link put in
  // its place meanwhile can never pass the change on to what it points to.
  struct stat st;
  int readOnly = -1;
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
    readOnly = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (readOnly >= 0 && (fstat(readOnly, &st) != 0 || !S_ISREG(st.st_mode) ||
                          fchmod(readOnly, (st.st_mode & 07777) | S_IWUSR) != 0)) {
      close(readOnly);
      readOnly = -1;
    }
  }
  const int fd = open(path.c_str(), flags, 0600);
  const int error = errno;
  if (readOnly >= 0) {
    (void)fchmod(readOnly, st.st_mode & 07777);
    close(readOnly);
  }
  if (fd < 0) {
    result.reason = ReasonOf(error);
    return result;
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(fd);
    result.reason = "not a regular file";
    return result;
  }
  // A log left readable by others by an earlier version becomes its owner's alone.
  if ((opened.st_mode & 077) != 0) (void)fchmod(fd, opened.st_mode & 07700);
  if (!append && ftruncate(fd, 0) != 0) {
    result.reason = strerror(errno);
    close(fd);
    return result;
  }
  result.fd = fd;
  return result;
}

}  // namespace

ActionLog::~ActionLog() { Close(); }

void ActionLog::SetPath(const std::string& path) {
  Close();
  m_path = path;
}

bool ActionLog::Open(bool append) {
  Close();
  Opened opened = OpenLogFile(m_path, append);
  m_fd = opened.fd;
  if (m_fd < 0) Fail(opened.reason);
  return m_fd >= 0;
}

void ActionLog::Fail(const std::string& reason) {
  Close();
  if (!m_failed) m_reason = reason;
  m_failed = true;
}

bool ActionLog::Write(const std::string& text, bool append) {
  if (m_path.empty()) return false;
  if (!append) m_failed = m_told = false;
  if (m_failed) return false;
  if ((!append || m_fd < 0) && !Open(append)) return false;
  if (platform::WriteAll(m_fd, text.data(), text.size())) return true;
  Fail(strerror(errno));
  return false;
}

std::string ActionLog::TakeFailureMessage() {
  if (!m_failed || m_told) return "";
  m_told = true;
  return "Error: the log cannot be written: " + EscapePath(m_path) + " (" + m_reason + ")";
}

void ActionLog::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

std::string DefaultLogPath() { return platform::StateHome() + "/Dorvalin/Dorvalin.log"; }

bool AppendToLog(const std::string& path, const std::string& text, bool append) {
  Opened opened = OpenLogFile(path, append);
  if (opened.fd < 0) return false;
  bool ok = platform::WriteAll(opened.fd, text.data(), text.size());
  close(opened.fd);
  return ok;
}

void AddReportLine(Engine& engine, const ReportLine& line) {
  // Files handed off earlier in the scan report first.
  if (engine.pending && engine.pending->Waiting()) engine.pending->Settle();
  // A log that cannot be written never stops a run; the preview list and the host still get
  // the report, and the failure is told once.
  if (!engine.log.Write(line.Text() + "\n", line.append)) {
    const std::string failure = engine.log.TakeFailureMessage();
    if (!failure.empty()) {
      engine.state.LogFailed = true;
      engine.host.ShowMessage(failure);
    }
  }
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
