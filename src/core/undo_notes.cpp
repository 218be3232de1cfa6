#include "core/undo_notes.h"

#include "core/engine.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"

namespace dorvalin {

namespace {

UndoEntry WithStatus(UndoKind kind, const std::string& path) {
  UndoEntry entry{kind, path, "", ""};
  const platform::FileStatus st = platform::StatEntry(path);
  entry.size = st.size;
  entry.mtimeSec = st.mtime.tv_sec;
  entry.mtimeNsec = st.mtime.tv_nsec;
  return entry;
}

}  // namespace

// With the status it has in the trash, so that undo never brings in another entry that took its
// name after the trash was emptied.
void NoteTrashed(Engine& e, const std::string& path, const platform::TrashedAs& where) {
  UndoEntry entry = WithStatus(UndoKind::Trashed, where.files);
  entry.path = path;
  entry.other = where.files;
  entry.info = where.info;
  (void)e.undo.Record(entry);
}

void NoteMoved(Engine& e, const std::string& from, const std::string& to) {
  (void)e.undo.Record({UndoKind::Moved, from, to, ""});
}

void NoteNewFile(Engine& e, const std::string& path) {
  (void)e.undo.Record(WithStatus(UndoKind::NewFile, path));
}

void NoteNewFile(Engine& e, const std::string& path, uint64_t size, const timespec& mtime) {
  UndoEntry entry{UndoKind::NewFile, path, "", ""};
  entry.size = size;
  entry.mtimeSec = mtime.tv_sec;
  entry.mtimeNsec = mtime.tv_nsec;
  (void)e.undo.Record(entry);
}

void NoteNewFolders(Engine& e, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) (void)e.undo.Record({UndoKind::NewFolder, folder, "", ""});
}

void NoteUpdated(Engine& e, const std::string& path) {
  (void)e.undo.Record({UndoKind::Updated, path, "", ""});
}

void NoteRestored(Engine& e, const std::string& path) {
  (void)e.undo.Record(WithStatus(UndoKind::Restored, path));
}

void StartUndoJournal(Engine& e) { e.undo.Begin(e.settings.keepLogs); }

bool MakeFoldersFor(Engine& e, const std::string& path) {
  std::vector<std::string> made;
  const bool there = platform::MakeSureDirectoryPathExists(path, &made);
  NoteNewFolders(e, made);
  return there;
}

}  // namespace dorvalin
