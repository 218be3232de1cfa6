// The settings file on disk. A write holds an exclusive flock on "<file>.lock" (the file itself is
// replaced by a rename, so it cannot carry the lock), reads the file afresh, changes it, writes a
// temporary file beside it, syncs it and renames it over the file. A reader needs no lock: the
// rename shows it either the old file or the new one, never a mixture.

#include "storage/settings_store.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <utility>

#include "core/report_line.h"
#include "platform/environment.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

// A settings file beyond this is not ours: it is neither read nor overwritten.
constexpr off_t kMaxFileSize = off_t(256) << 20;
constexpr const char* kTempInfix = ".tmp-";

enum class ReadResult { Ok, Missing, Failed };

// Reads a regular file whole. O_NONBLOCK keeps a FIFO put in its place from hanging us.
ReadResult ReadWhole(const std::string& path, std::string& text, mode_t* mode = nullptr) {
  text.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
    close(fd);
    return ReadResult::Failed;
  }
  if (mode) *mode = st.st_mode & 07777;
  text.reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text.size() + static_cast<size_t>(n) > static_cast<size_t>(kMaxFileSize)) {
      close(fd);
      text.clear();
      return ReadResult::Failed;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return ReadResult::Ok;
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string parent = ParentOf(folder);
  if (parent != folder && !MakeFolders(parent)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// A settings file that is a symbolic link (kept with the user's other dotfiles) is written where
// the link points, so the rename does not replace the link by a plain file.
std::string WriteTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string result = real;
  free(real);
  return result;
}

bool WriteAll(int fd, const std::string& text) {
  return platform::WriteAll(fd, text.data(), text.size());
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Under the lock no other writer is busy, so any temporary file left beside the store was left
// by a writer that died; remove it.
void RemoveStaleTemps(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = name + kTempInfix;
  while (dirent* e = readdir(dir)) {
    if (std::string(e->d_name).compare(0, prefix.size(), prefix) == 0)
      unlinkat(dirfd(dir), e->d_name, 0);
  }
  closedir(dir);
}

bool ReplaceFile(const std::string& path, const std::string& text, mode_t mode) {
  std::string temp = path + kTempInfix + "XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  SyncFolder(ParentOf(path));
  return true;
}

class LockFile {
 public:
  explicit LockFile(const std::string& path) {
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return;
    int result;
    while ((result = flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
      close(m_fd);
      m_fd = -1;
    }
  }
  ~LockFile() {
    if (m_fd >= 0) close(m_fd);
  }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// One warning line per unreadable value and process, however often the file is read again.
void WarnUnreadable(const std::string& path, const IniData& data) {
  static std::set<std::string> warned;
  for (const std::string& key : data.Unreadable()) {
    if (!warned.insert(path + '\n' + key).second) continue;
    const std::string line = "Dorvalin: " + EscapePath(path) + " " + EscapePath(key) +
                             " holds a NUL byte and is read as empty\n";
    fputs(line.c_str(), stderr);
  }
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : m_path(std::move(path)) {}

std::string SettingsStore::DefaultPath() {
  return platform::ConfigHome() + "/Dorvalin/Dorvalin.conf";
}

void SettingsStore::Reload() {
  std::string text;
  m_data = ReadWhole(m_path, text) == ReadResult::Ok ? IniData::Parse(text) : IniData();
  WarnUnreadable(m_path, m_data);
}

std::string SettingsStore::Get(const std::string& section, const std::string& key,
                               const std::string& fallback) const {
  return m_data.Get(section, key, fallback);
}

bool SettingsStore::Update(const std::function<void(IniData&)>& change) {
  if (!MakeFolders(ParentOf(m_path))) {
    change(m_data);
    return false;
  }
  LockFile lock(m_path + ".lock");
  const std::string target = WriteTarget(m_path);
  std::string text;
  mode_t mode = 0600;
  ReadResult read = lock.Held() ? ReadWhole(target, text, &mode) : ReadResult::Failed;
  if (read == ReadResult::Failed) {
    // Never replace a file we could not read: that would lose every key in it.
    change(m_data);
    return false;
  }
  IniData data = IniData::Parse(text);
  WarnUnreadable(m_path, data);
  change(data);
  std::string changed = data.Serialize();
  if (read == ReadResult::Ok && changed == text) {
    // Nothing to write: a replace would only wait for the disk twice.
    m_data = std::move(data);
    return true;
  }
  const std::string folder = ParentOf(target);
  const std::string name = target.substr(target.rfind('/') + 1);
  RemoveStaleTemps(folder, name);
  bool ok = ReplaceFile(target, changed, mode);
  m_data = std::move(data);
  return ok;
}

bool SettingsStore::Set(const std::string& section, const std::string& key,
                        const std::string& value) {
  return Update([&](IniData& data) { data.Set(section, key, value); });
}

bool SettingsStore::Erase(const std::string& section, const std::string& key) {
  return Update([&](IniData& data) { data.Erase(section, key); });
}

}  // namespace dorvalin
