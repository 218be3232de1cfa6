#include "core/undo_journal.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/log_files.h"
#include "core/report_line.h"
#include "platform/environment.h"

namespace dorvalin {

namespace {

const char* const kKindNames[] = {"trashed", "moved", "new", "folder", "updated", "restored"};
constexpr int kKinds = 6;

// A path as a field: escaped as in the log, and tabs too, since they part the fields.
std::string Field(const std::string& path) {
  std::string out;
  for (char c : EscapePath(path)) out += c == '\t' ? std::string("\\x09") : std::string(1, c);
  return out;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

bool ReadNumber(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool ParseLine(const std::string& line, UndoEntry& entry) {
  const std::vector<std::string> f = SplitTabs(line);
  if (f.size() != 7) return false;
  int kind = -1;
  for (int i = 0; i < kKinds; ++i)
    if (f[0] == kKindNames[i]) kind = i;
  int64_t size = 0;
  if (kind < 0 || !ReadNumber(f[4], size) || size < 0 || !ReadNumber(f[5], entry.mtimeSec) ||
      !ReadNumber(f[6], entry.mtimeNsec))
    return false;
  entry.kind = UndoKind(kind);
  entry.path = UnescapePath(f[1]);
  entry.other = UnescapePath(f[2]);
  entry.info = UnescapePath(f[3]);
  entry.size = uint64_t(size);
  return !entry.path.empty();
}

}  // namespace

void UndoJournal::Begin(int64_t keep) {
  Close();
  m_keep = keep;
  m_pending = !m_path.empty();
}

// The first change of a run: the last journal joins the kept ones and a fresh one begins.
bool UndoJournal::Start() {
  m_pending = false;
  RotateLogs(m_path, m_keep);
  m_fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_NONBLOCK |
                                  O_CLOEXEC, 0600);
  struct stat st;
  if (m_fd >= 0 && (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) Close();
  return m_fd >= 0;
}

bool UndoJournal::Record(const UndoEntry& entry) {
  if (m_owner) return m_owner->Record(entry);
  const std::string line = UndoLine(entry);
  std::lock_guard<std::mutex> lock(m_writing);  // the copy workers record into it too
  if (m_pending && !Start()) return false;
  if (m_fd < 0) return false;
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(m_fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

void UndoJournal::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_pending = false;
  m_owner = nullptr;
}

void UndoJournal::RecordInto(UndoJournal& run) {
  Close();
  m_owner = &run;
}

std::string DefaultUndoPath() { return platform::StateHome() + "/Dorvalin/Dorvalin.undo"; }

bool UndoJournalExists(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string UndoLine(const UndoEntry& e) {
  return std::string(kKindNames[int(e.kind)]) + '\t' + Field(e.path) + '\t' + Field(e.other) +
         '\t' + Field(e.info) + '\t' + std::to_string(e.size) + '\t' +
         std::to_string(e.mtimeSec) + '\t' + std::to_string(e.mtimeNsec) + '\n';
}

std::vector<UndoEntry> ReadUndoJournal(const std::string& path, bool* ok) {
  std::vector<UndoEntry> entries;
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  *ok = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (fd >= 0) close(fd);
  if (!*ok) return entries;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // A last line without its line feed was cut by a kill: it is passed over.
  while (std::getline(in, line) && !in.eof()) {
    UndoEntry entry;
    if (ParseLine(line, entry)) entries.push_back(entry);
  }
  return entries;
}

}  // namespace dorvalin
