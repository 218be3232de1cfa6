// The marks: the extended attribute first; the journal where the file system takes none.
//
// Journal records, each ended by a NUL byte (a path holds any other byte): "+K inode path" adds
// an entry of kind K (U, S or X), "-path" drops it. The journal is read once per process; an
// entry whose folder is there but whose file is not is stale (a run killed before the file was
// made) and is left out when the journal is rewritten.

#include "transfer/unfinished_marks.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/environment.h"
#include "platform/file_marks.h"
#include "platform/fs.h"
#include "platform/journal_file.h"

namespace dorvalin::marks {

namespace {

const char* const kAttribute = "user.dorvalin.unfinished";

struct Entry {
  char kind = 'U';
  uint64_t inode = 0;
};

const char* ValueOf(Mark mark) {
  return mark == Mark::SetAside ? "set-aside" : mark == Mark::Exchange ? "exchange" : "update";
}

Mark FromValue(const std::string& value) {
  if (value == "update") return Mark::Update;
  if (value == "set-aside") return Mark::SetAside;
  if (value == "exchange") return Mark::Exchange;
  return Mark::None;
}

Mark FromKind(char kind) {
  return kind == 'U' ? Mark::Update : kind == 'S' ? Mark::SetAside : kind == 'X' ? Mark::Exchange
                                                                                : Mark::None;
}

std::string Absolute(const std::string& path) {
  std::string absolute = platform::MakeAbsolute(path);
  while (absolute.size() > 1 && absolute.back() == platform::kSep) absolute.pop_back();
  return absolute;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind(platform::kSep);
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

bool Stale(const std::string& path) {
  return !platform::StatEntry(path).Exists() &&
         platform::StatEntry(FolderOf(path)).kind == platform::EntryKind::Folder;
}

class Journal {
 public:
  static Journal& Get() {
    static Journal journal;
    return journal;
  }

  // The copy workers mark and clear too: every use of the entries holds the lock.
  std::optional<Entry> Find(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_entries.find(path);
    if (it == m_entries.end()) return std::nullopt;
    return it->second;
  }

  bool Add(const std::vector<std::pair<std::string, Entry>>& entries) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string records;
    for (const auto& [path, entry] : entries)
      records += std::string("+") + entry.kind + " " + std::to_string(entry.inode) + " " + path +
                 '\0';
    if (!platform::AppendDurably(m_path, records)) return false;
    for (const auto& [path, entry] : entries) m_entries[path] = entry;
    return true;
  }

  void Drop(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entries.erase(path) == 0) return;
    // A drop that does not reach the disk only makes the next run look at one file again.
    (void)platform::AppendDurably(m_path, "-" + path + '\0');
  }

 private:
  Journal() : m_path(platform::StateHome() + "/Dorvalin/Unfinished") { Load(); }

  void Load() {
    std::string bytes;
    if (!platform::ReadWholeFile(m_path, bytes) || bytes.empty()) return;
    size_t records = 0;
    for (size_t start = 0; start < bytes.size();) {
      size_t end = bytes.find('\0', start);
      if (end == std::string::npos) break;  // a record cut short by a crash
      Replay(bytes.substr(start, end - start));
      start = end + 1;
      ++records;
    }
    bool dropped = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
      if (Stale(it->first)) {
        it = m_entries.erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
    if (dropped || records > m_entries.size()) {
      std::string live;
      for (const auto& [path, entry] : m_entries)
        live += std::string("+") + entry.kind + " " + std::to_string(entry.inode) + " " + path +
                '\0';
      (void)platform::RewriteIfUnchanged(m_path, bytes.size(), live);
    }
  }

  void Replay(const std::string& record) {
    if (record.size() > 1 && record[0] == '-') {
      m_entries.erase(record.substr(1));
      return;
    }
    if (record.size() < 5 || record[0] != '+' || record[2] != ' ') return;
    const size_t space = record.find(' ', 3);
    if (space == std::string::npos) return;
    Entry entry;
    entry.kind = record[1];
    entry.inode = std::strtoull(record.substr(3, space - 3).c_str(), nullptr, 10);
    if (FromKind(entry.kind) != Mark::None) m_entries[record.substr(space + 1)] = entry;
  }

  std::string m_path;
  std::map<std::string, Entry> m_entries;
  mutable std::mutex m_mutex;
};

}  // namespace

bool MarkUpdate(int fd, const std::string& path) {
  // The mark is on the disk before any old byte is given up.
  if (platform::SetAttributeFd(fd, kAttribute, ValueOf(Mark::Update)) == 0)
    return platform::FlushFd(fd);
  return Journal::Get().Add({{Absolute(path), Entry{'U', 0}}});
}

bool MarkSetAside(const std::string& target, const std::string& setAside) {
  if (platform::SetAttribute(target, kAttribute, ValueOf(Mark::SetAside)) == 0) return true;
  return Journal::Get().Add({{Absolute(setAside), Entry{'S', 0}}});
}

bool MarkExchange(const std::string& target, const std::string& temporary, uint64_t oldInode) {
  return Journal::Get().Add(
      {{Absolute(temporary), Entry{'X', oldInode}}, {Absolute(target), Entry{'U', 0}}});
}

Mark MarkOf(const std::string& path) {
  std::string value;
  if (platform::GetAttribute(path, kAttribute, value)) {
    const Mark mark = FromValue(value);
    if (mark != Mark::None) return mark;
  }
  const std::optional<Entry> entry = Journal::Get().Find(Absolute(path));
  return entry ? FromKind(entry->kind) : Mark::None;
}

uint64_t ExchangedInode(const std::string& temporary) {
  const std::optional<Entry> entry = Journal::Get().Find(Absolute(temporary));
  return entry ? entry->inode : 0;
}

void ClearUpdate(int fd, const std::string& path) {
  if (fd >= 0) {
    (void)platform::RemoveAttributeFd(fd, kAttribute);
  } else {
    (void)platform::RemoveAttribute(path, kAttribute);
  }
  Journal::Get().Drop(Absolute(path));
}

void ClearSetAside(const std::string& target, const std::string& setAside) {
  (void)platform::RemoveAttribute(target, kAttribute);
  Journal::Get().Drop(Absolute(setAside));
}

void ForgetSetAside(const std::string& setAside) { Journal::Get().Drop(Absolute(setAside)); }

void ClearExchange(const std::string& target, const std::string& temporary) {
  Journal::Get().Drop(Absolute(temporary));
  Journal::Get().Drop(Absolute(target));
}

}  // namespace dorvalin::marks
