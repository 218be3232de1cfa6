#pragma once
// The undo journal: what a run changed on disk, one line per change, written as the run goes (one
// write per entry, like the log), so a run that was killed can be taken back too. It lies beside
// the log as Dorvalin.undo and is restarted with it; `dorvalin --undo` reads it back.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace dorvalin {

enum class UndoKind {
  Trashed,    // `path` went to the trash as `other` (its files/ entry), with `info` (.trashinfo)
  Moved,      // `path` was moved or renamed to `other`
  NewFile,    // `path` was made, `size` bytes with the modification time `mtimeSec`.`mtimeNsec`
  NewFolder,  // the folder `path` was made
  Updated,    // `path` was rewritten in place: its old content is gone
  Restored,   // undo put `path` back from the trash (`size`, `mtimeSec`.`mtimeNsec` as it was)
};

struct UndoEntry {
  UndoKind kind = UndoKind::Updated;
  std::string path;
  std::string other;
  std::string info;
  uint64_t size = 0;
  int64_t mtimeSec = 0;
  int64_t mtimeNsec = 0;
};

class UndoJournal {
 public:
  UndoJournal() = default;
  UndoJournal(const UndoJournal&) = delete;
  UndoJournal& operator=(const UndoJournal&) = delete;
  ~UndoJournal() { Close(); }

  // Where the journal is kept; empty keeps none (tests of the engine alone).
  void SetPath(const std::string& path) { m_path = path; }
  const std::string& Path() const { return m_path; }
  // Begins the journal of a real run. The file is restarted at the run's first change, so a run
  // that changes nothing leaves the last one's journal to undo: the journal before joins the
  // kept ones (Dorvalin.undo.1 ..., as many as `keep`, like the logs) and an empty file, private
  // to the user and used only when it is a regular file, takes its place. When it cannot be
  // had the run goes on without one.
  void Begin(int64_t keep);
  // Adds one entry with one write. Returns false when it could not be written.
  // Safe from several threads: a line is one write, never broken by another thread's.
  bool Record(const UndoEntry& entry);
  void Close();
  // Records into `run`'s journal from now on (a copy worker's engine), without owning it.
  void RecordInto(UndoJournal& run);

 private:
  bool Start();

  std::string m_path;
  int m_fd = -1;
  int64_t m_keep = 0;
  bool m_pending = false;          // begun, not yet restarted
  UndoJournal* m_owner = nullptr;  // a worker's: the run's journal
  std::mutex m_writing;
};

// $XDG_STATE_HOME/Dorvalin/Dorvalin.undo, beside the log.
std::string DefaultUndoPath();

// Returns whether a journal (a regular file) is at `path`.
bool UndoJournalExists(const std::string& path);

// Returns one line of the journal for `entry`; paths are escaped so that no name can start a
// line or a field of its own.
std::string UndoLine(const UndoEntry& entry);
// Reads the journal at `path`. Lines that cannot be read (a run killed in the middle of a write)
// are passed over. `ok` is false when the file cannot be read at all.
std::vector<UndoEntry> ReadUndoJournal(const std::string& path, bool* ok);

}  // namespace dorvalin
