// How a copy ends: whole (stamped, named, the set-aside old content given up), stopped (the old
// target back), or failed (reported and taken back out of the counters).

#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/engine.h"
#include "core/path_helpers.h"
#include "core/preview_gate.h"
#include "core/report_vocabulary.h"
#include "core/undo_notes.h"
#include "core/run_counters.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"
#include "transfer/copy_job.h"
#include "transfer/copy_pool.h"
#include "transfer/copy_progress.h"
#include "transfer/file_access.h"
#include "transfer/file_copier.h"
#include "transfer/link_copier.h"
#include "transfer/unfinished_marks.h"

namespace dorvalin::copier {

void CopyJob::HideLabels() {
  e.progress.SetCaption(Caption::lblTimeRemaining, "");
  e.progress.SetVisible(Caption::lblCopying, false);
  e.progress.SetVisible(Caption::lblStatus, false);
}

// `ours`: the target's name leads to the new file this copy wrote.
void CopyJob::RestoreSetAside(bool ours) {
  if (m_setAside.empty() || !platform::StatEntry(m_setAside).Exists()) return;
  if (ours) (void)platform::RemoveOwnFile(m_target);
  platform::SetPermissions(m_setAside, m_tgt.mode);
  if (platform::RenameNoReplace(m_setAside, m_target)) {
    NoteMoved(e, m_setAside, m_target);
    marks::ClearSetAside(m_target, m_setAside);
  }
}

// The old content set aside goes to the trash once the new one is whole and durable; one the
// trash does not take stays, and is reported.
void CopyJob::GiveUpSetAside() {
  platform::TrashedAs where;
  const bool trashed = platform::MoveToTrash(m_setAside, &where);
  if (trashed) NoteTrashed(e, m_setAside, where);
  if (trashed || !FileExists(m_setAside)) {
    marks::ForgetSetAside(m_setAside);
  } else {
    AddReportLine(e, report::DeleteFailed(m_setAside));
  }
}

// Gives the whole new target the source's bits and times and then its name. The set-aside file
// goes first: one left by a kill must sit beside a target the next run redoes, which reports it.
bool CopyJob::PlaceUnnamed() {
  if (!m_setAside.empty() && !platform::FlushFd(m_out.fd)) return false;
  (void)platform::SetPermissionsFd(m_out.fd, m_src.mode);
  (void)platform::SetTimesFd(m_out.fd, m_src.mtime, m_src.atime);
  if (!m_setAside.empty()) GiveUpSetAside();
  // Noted before it has its name, so no kill can leave it named and not noted.
  NoteNewFile(e, m_target, m_size, m_src.mtime);
  return platform::LinkUnnamed(m_out.fd, m_target);
}

// Whether the source was written, or replaced by another file, since it was examined: a file
// put in place under its name keeps neither its inode nor its status-change time, even when it
// has the old one's size and time stamp.
bool CopyJob::SourceChanged() const {
  const FileStatus after = e.sourceFolder.Stat(m_source);
  return after.kind != EntryKind::File || after.inode != m_src.inode ||
         after.device != m_src.device || after.size != m_size ||
         !platform::SameTime(after.mtime, m_src.mtime) ||
         !platform::SameTime(after.ctime, m_src.ctime);
}

// Whether the target's name still leads to the file this copy has open: another program may
// have put a file of its own there meanwhile, which is then neither stamped nor removed.
bool CopyJob::TargetIsOurs() const {
  const FileStatus named = platform::StatEntry(m_target);
  const FileStatus open = platform::StatOpen(m_out.fd);
  return named.kind == EntryKind::File && open.kind == EntryKind::File &&
         named.inode == open.inode && named.device == open.device;
}

void CopyJob::NormalEnd() {
  e.progress.SetBarWidth(Bar::shpProgress, kBarScale);
  HideLabels();
  if (!m_unnamed && !FileExists(m_target)) {
    ShowError(e, report::PathMessage(m_target, " does not exist."));
    return;
  }
  if (!MayChangeDisk(e)) return;  // the stamp and the name
  if (m_linked) return ExchangeEnd();
  if (SourceChanged() || (!m_unnamed && (!TargetIsOurs() || ChangedByOther()))) {
    FailEnd();
    return;
  }
  if (m_unnamed ? !PlaceUnnamed() : (!m_setAside.empty() && !platform::FlushFd(m_out.fd))) {
    FailEnd();
    return;
  }
  if (!m_unnamed && !m_setAside.empty()) {
    if (FileSize(m_target) == m_size) GiveUpSetAside();
  } else if (!m_existed) {
    NoteUnflushed(e, GetParentPath(m_target));
  }
  if (!m_unnamed) {
    (void)platform::SetTimesFd(m_out.fd, m_src.mtime, m_src.atime);
    (void)platform::SetPermissionsFd(m_out.fd, m_src.mode);
  }
  // The mark stays until the stamp is on.
  if (m_marked || m_hadMark) marks::ClearUpdate(m_out.fd, m_target);
  CloseFile(m_out);
}

// Undoes what can be undone: a set-aside target goes back, a new file of ours (partial or empty)
// is removed, a target made writable gets its bits back; a file another program has put at the
// target's name is left alone. An in-place update keeps the blocks written so far, and its
// mark, so the next run finishes it.
void CopyJob::AbortEnd() {
  if (m_linked) return AbortExchange();
  const bool open = m_out.IsOpen();
  const bool ours = !m_unnamed && open && TargetIsOurs();
  if (m_setAside.empty() && m_madeWritable) {
    if (ours) (void)platform::SetPermissionsFd(m_out.fd, m_tgt.mode);
    if (!open) platform::SetPermissions(m_target, m_tgt.mode);
  }
  CloseFile(m_in);
  CloseFile(m_out);
  if (!m_setAside.empty()) {
    RestoreSetAside(ours);
  } else if (m_created && ours) {
    (void)platform::RemoveOwnFile(m_target);
  }
  HideLabels();
}

// A failed read or write, or a stop after the file's line was written: the file is reported as
// failed and taken back out of the copied counters.
void CopyJob::FailEnd() {
  if (m_reported) {
    --e.state.CopiedCount;
    e.state.WrittenBytes -= m_written;
    AddWrittenBytes(e, 0);
  }
  AddReportLine(e, report::CopyFailed(m_target, m_source));
  AbortEnd();
}

void CopyJob::Run() {
  m_startSeconds = int64_t(time(nullptr));
  e.host.Yield();
  if (!Prepare() || HandedOff()) return;
  CopyPrepared();
}

// A missing target of at most one block goes to a copy worker, when the run has them.
bool CopyJob::HandedOff() {
  if (m_existed || m_size > BlockSize) return false;
  CopyPool* pool = PoolFor(e);
  if (!pool) return false;
  pool->Hand({m_source, m_target, m_full, m_src, m_startSeconds});
  return true;
}

void CopyJob::RunPrepared(const FileStatus& source, int64_t startSeconds) {
  m_src = source;
  m_size = source.size;
  m_startSeconds = startSeconds;
  CopyPrepared();
}

void CopyJob::CopyPrepared() {
  const std::string name = GetFileName(m_target);
  e.progress.SetCaption(Caption::lblCopying, (m_existed ? "Updating: " : "Copying: ") + name);
  e.progress.SetCaption(Caption::lblStatus, "Size: " + FormatGrouped(m_size));
  e.progress.SetCaption(Caption::lblProgress, "");
  e.progress.SetVisible(Caption::lblCopying, true);
  e.progress.SetVisible(Caption::lblStatus, true);
  if (!OpenFiles()) return FailEnd();
  switch (CopyBlocks()) {
    case Transfer::Done:
      CloseFile(m_in);
      NormalEnd();
      CloseFile(m_out);
      return;
    case Transfer::Stopped:
      // A file whose line is written but that is not up to date is no copy.
      return m_reported ? FailEnd() : AbortEnd();
    case Transfer::Failed:
      return FailEnd();
  }
}

}  // namespace dorvalin::copier
