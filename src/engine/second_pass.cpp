#include "engine/second_pass.h"

#include <errno.h>

#include "engine/case_twins.h"
#include "engine/deletion_guard.h"
#include "core/engine.h"
#include "engine/file_actions.h"
#include "engine/folder_scan.h"
#include "core/path_helpers.h"
#include "core/preview_gate.h"
#include "core/report_vocabulary.h"
#include "core/undo_notes.h"
#include "engine/run_frame.h"
#include "transfer/shell_file_operations.h"
#include "engine/sync_progress.h"
#include "platform/fs.h"
#include "transfer/file_access.h"
#include "transfer/file_copier.h"
#include "transfer/set_aside_name.h"

namespace dorvalin {

namespace {

bool UnderAny(const std::string& path, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders)
    if (path.compare(0, folder.size(), folder) == 0) return true;
  return false;
}

void RefreshFile(Engine& e, const std::string& entry) {
  const std::string& verb = e.state.DELETELABEL;
  if (!MayChangeDisk(e, report::Delete(verb, entry, true))) return;
  if (IsMissing(entry)) return CountDeleted(e);  // went with a folder removed before
  if (IsReadOnly(entry) && !e.job.ReadOnly())
    return AddReportLine(e, report::ReadOnlyDelete(verb, entry, true));
  DeleteAndReport(e, entry);
}

void RefreshFolder(Engine& e, const std::string& entry) {
  const std::string folder = StripSep(entry);
  const std::string& verb = e.state.DELETELABEL;
  if (!IsFolder(folder)) return;
  if (!MayChangeDisk(e, report::Delete(verb, folder, true))) return;
  if (IsReadOnly(folder)) return AddReportLine(e, report::ReadOnlyDelete(verb, folder, false));
  if (e.linkGuard.FolderIsSafe(e.state.TargetFolder, folder)) (void)ShellDelete(e, folder);
  if (!IsMissing(folder)) return AddReportLine(e, report::DeleteFailed(folder));
  CountDeleted(e);
  AddReportLine(e, report::Delete(verb, folder, false));
}

void SyncFolder(Engine& e, const std::string& counterpart) {
  if (!MayChangeDisk(e)) return;
  if (e.linkGuard.FolderIsSafe(e.state.SourceFolder, counterpart))
    MakeFoldersFor(e, counterpart);
}

// Only "no such file or folder" means that the source lacks an entry: a counterpart whose
// status cannot be had (its folder can be read but not searched) is left alone, and so is a
// target entry that a source entry spelt in another letter case writes to. A source entry that
// is a link is a link: a target folder facing it has no counterpart folder (a clash of kinds, as
// with a file), and nothing below it is looked up through the link: Sync's copy back fails with
// its line, Refresh takes the folder to the trash so that the next run copies the link.
void VisitEntry(Engine& e, CaseTwins& twins, const std::string& entry,
                const std::string& counterpart, int action) {
  if (!EndsWithSep(entry)) {
    const platform::FileStatus there = platform::StatEntry(counterpart);
    const bool belowLink = there.kind == platform::EntryKind::Error && there.error == ELOOP;
    if (there.kind != platform::EntryKind::Missing && !(belowLink && action == kSync)) return;
    if (twins.IsTwin(entry, counterpart)) return;
    if (action == kSync) {
      // A set-aside copy left by an interrupted run stays in the target.
      if (!IsSetAsideFile(entry)) CopyFileBlocks(e, entry, counterpart, true);
    } else {
      RefreshFile(e, entry);
    }
    return;
  }
  const platform::EntryKind there = platform::StatEntry(counterpart).kind;
  if (there == platform::EntryKind::Folder || there == platform::EntryKind::Error) return;
  if (there == platform::EntryKind::Missing && twins.IsTwin(entry, counterpart)) return;
  if (action == kSync) SyncFolder(e, counterpart);
  else RefreshFolder(e, entry);
}

struct TrashCount {
  int64_t files = 0;
  int64_t wouldTrash = 0;
};

// What the loop below would trash, as VisitEntry decides it: files whose counterpart is missing,
// and every file of a folder whose counterpart is no folder. One status per entry at most.
TrashCount CountRefreshDeletions(const EntryList& list, CaseTwins& twins,
                                 const std::vector<std::string>& unreadableSource) {
  TrashCount count;
  std::string trashedFolder;
  for (const std::string& entry : list) {
    const bool folder = EndsWithSep(entry);
    if (!folder) ++count.files;
    if (!trashedFolder.empty() && entry.compare(0, trashedFolder.size(), trashedFolder) == 0) {
      if (!folder) ++count.wouldTrash;
      continue;
    }
    trashedFolder.clear();
    const std::string counterpart = twins.Counterpart(entry);
    if (UnderAny(counterpart, unreadableSource)) continue;
    if (folder) {
      const platform::EntryKind there = platform::StatEntry(counterpart).kind;
      if (there == platform::EntryKind::Folder || there == platform::EntryKind::Error) continue;
      if (there == platform::EntryKind::Missing && twins.IsTwin(entry, counterpart)) continue;
      trashedFolder = entry;
    } else if (platform::StatEntry(counterpart).kind == platform::EntryKind::Missing &&
               !twins.IsTwin(entry, counterpart)) {
      ++count.wouldTrash;
    }
  }
  return count;
}

void ShowStatus(Engine& e, int action) {
  const char* text = e.state.PreviewMode ? "Previewing folder..."
                     : action == kSync   ? "Synchonizing..."
                                         : "Removing additional files from target folder...";
  e.progress.SetCaption(Caption::lblStatus, text);
  e.progress.SetVisible(Caption::lblStatus, true);
}

}  // namespace

size_t SecondPass(Engine& e, const std::string& source, const std::string& target,
                  const std::vector<std::string>& unreadableSource) {
  const int action = e.job.Action();
  ShowStatus(e, action);
  const std::string sourceFolder = GetParentPath(source);
  const std::string targetFolder = GetParentPath(target);
  DriverScanObserver observer(e);
  bool recurse = true;
  EntryList list = ScanFolder(targetFolder, e.job.Exclude(), true, nullptr, recurse, observer);
  SecondPassProgress progress(e, list.size());
  CaseTwins twins(sourceFolder, targetFolder);
  if (action == kRefresh) {
    const TrashCount count = CountRefreshDeletions(list, twins, unreadableSource);
    if (!DeletionsAllowed(e, count.wouldTrash, count.files, targetFolder)) return list.size();
  }
  for (size_t i = 0; i < list.size(); ++i) {
    progress.At(i + 1);
    if (e.stop.Requested()) break;
    const std::string& entry = list[i];
    const std::string counterpart = twins.Counterpart(entry);
    if (UnderAny(counterpart, unreadableSource)) continue;
    VisitEntry(e, twins, entry, counterpart, action);
  }
  return list.size();
}

}  // namespace dorvalin
