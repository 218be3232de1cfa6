#include "engine/undo_run.h"

#include "core/action_log.h"
#include "core/engine.h"
#include "core/path_helpers.h"
#include "core/preview_gate.h"
#include "core/report_vocabulary.h"
#include "core/run_counters.h"
#include "core/time_rule.h"
#include "core/undo_notes.h"
#include "engine/file_actions.h"
#include "platform/fat_times.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"
#include "transfer/shell_file_operations.h"

namespace dorvalin {

namespace {

using platform::EntryKind;

bool Exists(const std::string& path) { return platform::StatEntry(path).Exists(); }

// The folder last asked whether it is on a FAT disk, and the answer: entries of one folder come
// one after another. Undo runs on the engine's thread alone; each undo asks afresh.
struct FatFolder {
  std::string folder;
  bool fat = false;
};
FatFolder g_fatFolder;

bool OnFat(const std::string& folder) {
  if (folder != g_fatFolder.folder) g_fatFolder = {folder, platform::OnFatFileSystem(folder)};
  return g_fatFolder.fat;
}

// Whether the time `st` has is the one noted. A FAT disk stamps a file to its own 2 seconds,
// not to the time the run noted before the file got its name: there the FAT rule applies.
bool SameNotedTime(const std::string& path, const platform::FileStatus& st,
                   const UndoEntry& entry) {
  if (st.mtime.tv_sec == entry.mtimeSec && st.mtime.tv_nsec == entry.mtimeNsec) return true;
  return OnFat(GetParentPath(path)) && SameModTime(st.mtime.tv_sec, entry.mtimeSec, true);
}

// Whether the entry at `path` is still as the run (or an earlier undo) left it. A restored entry
// may be a folder; where the run made a file, a folder standing there now is someone else's.
bool Unchanged(const std::string& path, const UndoEntry& entry) {
  const platform::FileStatus st = platform::StatEntry(path);
  if (st.kind == EntryKind::Folder) return entry.kind == UndoKind::Restored;
  return st.Exists() && st.size == entry.size && SameNotedTime(path, st, entry);
}

// Whether the trash still holds the entry the run put there: the same time stamp and, for all
// but a folder, the same size (a journal of an older version noted none).
bool InTrashAsNoted(const UndoEntry& entry) {
  const platform::FileStatus st = platform::StatEntry(entry.other);
  if (!st.Exists()) return false;
  if (entry.mtimeSec == 0 && entry.mtimeNsec == 0) return true;
  return (st.kind == EntryKind::Folder || st.size == entry.size) &&
         st.mtime.tv_sec == entry.mtimeSec && st.mtime.tv_nsec == entry.mtimeNsec;
}

void UndoTrashed(Engine& e, const UndoEntry& entry) {
  if (Exists(entry.path))
    return AddReportLine(e, report::UndoRefused(report::kRestoreInTheWay, entry.path));
  if (!InTrashAsNoted(entry))
    return AddReportLine(e, report::UndoRefused(report::kNoLongerInTrash, entry.path));
  if (!MayChangeDisk(e, report::Restored(true, entry.path, true))) return;
  if (!platform::RestoreFromTrash({entry.other, entry.info}, entry.path))
    return AddReportLine(e, report::RestoreFailed(entry.path));
  NoteRestored(e, entry.path);
  AddReportLine(e, report::Restored(false, entry.path, false));
}

// `entry.path` was moved to `entry.other`: it goes back.
void UndoMoved(Engine& e, const UndoEntry& entry) {
  const std::string& now = entry.other;
  const std::string& was = entry.path;
  if (!Exists(now)) return AddReportLine(e, report::UndoRefused(report::kMovedAway, now));
  if (Exists(was)) return AddReportLine(e, report::UndoRefused(report::kMoveBackInTheWay, was));
  if (!MayChangeDisk(e, report::Move(e.state.MOVELABEL, now, was, true))) return;
  (void)ShellMove(e, now, was);
  if (Exists(was) && !Exists(now)) {
    AddReportLine(e, report::Move(e.state.MOVELABEL, now, was, false));
  } else {
    AddReportLine(e, report::MoveFailed(now, was));
  }
}

// A file or folder the run made, or an entry an undo restored: to the trash while unchanged.
void UndoMade(Engine& e, const UndoEntry& entry) {
  const platform::FileStatus st = platform::StatEntry(entry.path);
  if (!st.Exists()) return;
  if (entry.kind == UndoKind::NewFolder) {
    std::vector<platform::DirEntry> names;
    int error = 0;
    // A folder the user has put something in since is theirs now.
    if (st.kind != EntryKind::Folder || !platform::ListFolder(entry.path, names, error) ||
        !names.empty())
      return;
  } else if (!Unchanged(entry.path, entry)) {
    return AddReportLine(e, report::UndoRefused(report::kChangedSinceRun, entry.path));
  }
  if (!MayChangeDisk(e, report::Delete(e.state.DELETELABEL, entry.path, true))) return;
  DeleteAndReport(e, entry.path);
}

void UndoEntryOf(Engine& e, const UndoEntry& entry) {
  switch (entry.kind) {
    case UndoKind::Trashed:
      return UndoTrashed(e, entry);
    case UndoKind::Moved:
      return UndoMoved(e, entry);
    case UndoKind::NewFile:
    case UndoKind::NewFolder:
    case UndoKind::Restored:
      return UndoMade(e, entry);
    case UndoKind::Updated:
      return AddReportLine(e, report::UndoRefused(report::kUpdatedInPlace, entry.path));
  }
}

}  // namespace

void UndoLastRun(Engine& e, const std::string& journal, const std::vector<UndoEntry>& entries) {
  AddReportLine(e, report::UndoHeader(journal));
  g_fatFolder = {};
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (e.stop.Requested()) break;
    UndoEntryOf(e, *it);
    e.host.Yield();
  }
}

}  // namespace dorvalin
