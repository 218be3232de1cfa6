#include "engine/file_actions.h"

#include "core/engine.h"
#include "core/path_helpers.h"
#include "core/preview_gate.h"
#include "core/report_vocabulary.h"
#include "core/time_rule.h"
#include "engine/run_frame.h"
#include "transfer/shell_file_operations.h"
#include "platform/fs.h"
#include "transfer/file_access.h"
#include "transfer/file_copier.h"

namespace dorvalin {

namespace {

using platform::FileStatus;

// The root a path lies under, for the link check.
const std::string& RootOf(const Engine& e, const std::string& path) {
  const std::string& t = e.state.TargetFolder;
  return (!t.empty() && path.compare(0, t.size(), t) == 0) ? t : e.state.SourceFolder;
}

bool SafeToWrite(Engine& e, const std::string& path) {
  return e.linkGuard.FolderIsSafe(RootOf(e, path), path);
}

// Trashing is a rename: a file needs no write bit of its own for it, so a read-only file goes to
// the trash, and comes back from it, with its own bits. A folder needs its own (its ".." entry).
void MakeWritable(const std::string& path) {
  FileStatus st = platform::StatEntry(path);
  if (st.kind == platform::EntryKind::Folder) platform::SetPermissions(path, st.mode | 0200);
}

// Deletes an existing target before a replacing copy or move, under the read-only rules.
// Returns false when the action must end here.
bool DeleteTargetForReplace(Engine& e, const std::string& target) {
  if (e.job.ReadOnly()) {
    MakeWritable(target);
  } else if (IsReadOnly(target)) {
    AddReportLine(e, report::ReadOnlyDelete(e.state.DELETELABEL, target, false));
    return false;
  }
  DeleteAndReport(e, target);
  return true;
}

void CopyTo(Engine& e, const std::string& source, const std::string& target) {
  if (SafeToWrite(e, target)) (void)ShellCopy(e, source, target);
  if (FileExists(target)) ReportCopied(e, source, target);
  else AddReportLine(e, report::CopyFailed(target, source));
}

// Moves under the read-only rules; `target` is the final name.
void MoveTo(Engine& e, const std::string& source, const std::string& target) {
  const FileStatus before = platform::StatEntry(source);
  const bool readOnly = before.kind != platform::EntryKind::Link && before.ReadOnly();
  if (readOnly && !e.job.ReadOnly()) {
    AddReportLine(e, report::ReadOnlyMove(source));
    return;
  }
  // Moving a file never needs its own write bit, so its bits are left alone and a kill cannot
  // leave it writable; a folder needs its own to be moved (its ".." entry, its entries).
  const bool clear = readOnly && before.kind == platform::EntryKind::Folder;
  if (clear) platform::SetPermissions(source, before.mode | 0200);
  if (SafeToWrite(e, target) && SafeToWrite(e, source)) (void)ShellMove(e, source, target);
  if (FileExists(target) && IsMissing(source)) {
    if (clear) platform::SetPermissions(target, before.mode);
    ReportMoved(e, source, target);
  } else {
    AddReportLine(e, report::MoveFailed(source, target));
  }
  if (clear && FileExists(source)) platform::SetPermissions(source, before.mode);
}

// What a preview plans for a copy or move that first replaces `replaced` (empty: nothing is
// replaced): the delete of the old target, then `then`.
std::vector<ReportLine> Planned(Engine& e, const std::string& replaced, ReportLine then) {
  std::vector<ReportLine> lines;
  if (!replaced.empty()) lines.push_back(report::Delete(e.state.DELETELABEL, replaced, true));
  lines.push_back(std::move(then));
  return lines;
}

void DoCopy(Engine& e, const std::string& source, const std::string& target) {
  if (!FileExists(source) || CompareFiles(e, source, target) != CompareOutcome::ReplaceTarget)
    return;
  const std::string unique = GetUniqueName(target);
  if (!MayChangeDisk(e, report::Copy(e.state.COPYLABEL, unique, source, true))) return;
  CopyTo(e, source, unique);
}

void DoCopyReplace(Engine& e, const std::string& source, const std::string& target) {
  if (!FileExists(source)) return;
  const bool replace = FileExists(target);
  if (replace && CompareFiles(e, source, target) != CompareOutcome::ReplaceTarget) return;
  if (!MayChangeDisk(e, Planned(e, replace ? target : std::string(),
                                report::Copy(e.state.COPYLABEL, target, source, true))))
    return;
  // A target that is still there is never replaced outside the trash.
  if (replace && (!DeleteTargetForReplace(e, target) || !IsMissing(target))) return;
  CopyTo(e, source, target);
}

void DoMove(Engine& e, const std::string& source, const std::string& target) {
  if (!FileExists(source)) return;
  const CompareOutcome outcome = CompareFiles(e, source, target);
  const std::string unique = GetUniqueName(target);
  if (!MayChangeDisk(e, report::Move(e.state.MOVELABEL, source, unique, true))) return;
  if (outcome == CompareOutcome::SameFile) {
    MakeWritable(source);
    DeleteAndReport(e, source);
  } else {
    MoveTo(e, source, unique);
  }
}

void DoMoveReplace(Engine& e, const std::string& source, const std::string& target) {
  if (!FileExists(source)) return;
  const bool replace = FileExists(target);
  const CompareOutcome outcome =
      replace ? CompareFiles(e, source, target) : CompareOutcome::ReplaceTarget;
  if (outcome == CompareOutcome::KeepTarget) {
    AddReportLine(e, report::Newer(target, source));
    return;
  }
  if (!MayChangeDisk(e, Planned(e, replace ? target : std::string(),
                                report::Move(e.state.MOVELABEL, source, target, true))))
    return;
  if (outcome == CompareOutcome::SameFile) {
    MakeWritable(source);
    DeleteAndReport(e, source);
    return;
  }
  if (replace && !DeleteTargetForReplace(e, target)) return;
  if (!IsMissing(target)) return;
  MoveTo(e, source, target);
}

void DoRename(Engine& e, const std::string& source, const std::string& target) {
  if (!FileExists(source)) return;
  const std::string unique = GetUniqueName(target);
  if (!MayChangeDisk(e, report::Rename(true, source, unique, true))) return;
  if (SafeToWrite(e, unique) && SafeToWrite(e, source)) (void)ShellRename(e, source, unique);
  if (FileExists(unique) && IsMissing(source)) {
    AddReportLine(e, report::Rename(false, source, unique, false));
  } else {
    AddReportLine(e, report::RenameFailed(source, unique));
  }
}

void DoDelete(Engine& e, const std::string& entry) {
  const bool folder = EndsWithSep(entry);
  const std::string path = folder ? StripSep(entry) : entry;
  // An entry whose status cannot be had is still there.
  const FileStatus st = folder ? platform::StatFollow(path) : platform::StatEntry(path);
  const bool exists = st.kind == platform::EntryKind::Error ||
                      (folder ? st.kind == platform::EntryKind::Folder : st.Exists());
  if (!exists) {
    AddReportLine(e, report::Delete(e.state.DELETELABEL, path, false));
    CountDeleted(e);  // gone with its folder earlier in this run
    return;
  }
  if (!MayChangeDisk(e, report::Delete(e.state.DELETELABEL, path, true))) return;
  if (e.job.ReadOnly()) {
    MakeWritable(path);
    DeleteAndReport(e, path);
  } else if (IsReadOnly(path)) {
    AddReportLine(e, report::ReadOnlyDelete(e.state.DELETELABEL, path, false));
  } else {
    DeleteAndReport(e, path);
  }
}

}  // namespace

CompareOutcome CompareFiles(Engine& e, const std::string& source, const std::string& target) {
  if (GetFileName(source) != GetFileName(target)) return CompareOutcome::ReplaceTarget;
  const FileStatus s = platform::StatEntry(source);
  const FileStatus t = platform::StatEntry(target);
  if (!s.Exists() || !t.Exists()) return CompareOutcome::ReplaceTarget;
  if (s.size == t.size && SameModTime(s.mtimeSec, t.mtimeSec, e.state.FatTimes)) {
    AddSkippedBytes(e, s.size);
    return CompareOutcome::SameFile;
  }
  if (e.job.NoDateCompare()) return CompareOutcome::KeepTarget;
  if (e.job.UpdateByDate() && TargetIsNewer(t.mtimeSec, s.mtimeSec, e.state.FatTimes))
    return CompareOutcome::KeepTarget;
  return CompareOutcome::ReplaceTarget;
}

void DoAction(Engine& e, const std::string& source, const std::string& target, bool logFullPath,
              int action) {
  if (action == kCurrentAction) action = e.job.Action();
  switch (action) {
    case kPublish:
    case kUpdate:
    case kSync:
    case kRefresh:
      return CopyFileBlocks(e, source, target, logFullPath);
    case kCopy:
      return DoCopy(e, source, target);
    case kCopyReplace:
      return DoCopyReplace(e, source, target);
    case kMove:
      return DoMove(e, source, target);
    case kMoveReplace:
      return DoMoveReplace(e, source, target);
    case kRename:
      return DoRename(e, source, target);
    case kDelete:
      return DoDelete(e, source);
    default:
      return;
  }
}

bool IsReadOnly(const std::string& path) {
  const FileStatus st = platform::StatEntry(path);
  return st.Exists() && st.kind != platform::EntryKind::Link && st.ReadOnly();
}

bool IsMissing(const std::string& path) {
  return platform::StatEntry(path).kind == platform::EntryKind::Missing;
}

void DeleteAndReport(Engine& e, const std::string& path) {
  if (SafeToWrite(e, path)) (void)ShellDelete(e, path);
  if (!IsMissing(path)) {
    AddReportLine(e, report::DeleteFailed(path));
  } else {
    CountDeleted(e);
    AddReportLine(e, report::Delete(e.state.DELETELABEL, path, false));
  }
}

void ReportCopied(Engine& e, const std::string& source, const std::string& target) {
  AddReportLine(e, report::Copy(e.state.COPYLABEL, target, source, false));
  AddWrittenFile(e, FileSize(source));
}

void ReportMoved(Engine& e, const std::string& source, const std::string& target) {
  AddReportLine(e, report::Move(e.state.MOVELABEL, source, target, false));
  AddWrittenFile(e, FileSize(target));
}

}  // namespace dorvalin
