// A target with other names (hard links) is never written in place: that would change every
// other name too, and its old content would be nowhere. When the blocks show a change, the new
// content is written into a file of its own beside the target (unnamed where the file system
// allows) and, once whole and stamped, exchanged with the target's name; the old inode's name
// that the exchange leaves beside the target then goes, which loses nothing, since the content
// lives on under its other names. The other names keep the old content; an equal file is left
// alone and keeps its links.

#include <errno.h>

#include <algorithm>

#include "core/engine.h"
#include "core/preview_gate.h"
#include "core/report_vocabulary.h"
#include "core/undo_notes.h"
#include "platform/file_marks.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"
#include "transfer/copy_job.h"
#include "transfer/file_access.h"
#include "transfer/file_copier.h"
#include "transfer/set_aside_name.h"
#include "transfer/unfinished_marks.h"

namespace dorvalin::copier {

// From the block at `position` on, the copy is written into a new file; the blocks before it
// are equal to the target's and are copied from the source by the kernel.
bool CopyJob::StartExchangeCopy(uint64_t position) {
  m_temporary = SetAsideName(m_target);
  // Journaled first: a run killed from here on leaves a temporary the next run knows is ours.
  if (!marks::MarkExchange(m_target, m_temporary, m_tgt.inode)) return false;
  platform::OpenResult opened = platform::OpenUnnamedBeside(m_target);
  m_unnamed = opened.ok();
  if (!m_unnamed) {
    if (opened.error != EOPNOTSUPP) return false;
    opened = platform::CreateNewFile(m_temporary, 0600);
    if (!opened.ok()) return false;
  }
  m_old = m_out;
  m_out = FileHandle{};
  m_out.fd = opened.fd;
  m_exchanging = m_marked = true;
  return CopyPrefix(position - 1);
}

bool CopyJob::CopyPrefix(uint64_t length) {
  e.targetBuffer.resize(BlockSize);
  for (uint64_t done = 0; done < length;) {
    const size_t part = size_t(std::min<uint64_t>(BlockSize, length - done));
    if (!platform::CopyRange(m_in.fd, m_out.fd, done, part, e.targetBuffer.data())) return false;
    done += part;
  }
  return true;
}

bool CopyJob::TemporaryIsOurs() const {
  const FileStatus named = platform::StatEntry(m_temporary);
  const FileStatus open = platform::StatOpen(m_out.fd);
  return named.kind == EntryKind::File && open.kind == EntryKind::File &&
         named.inode == open.inode && named.device == open.device;
}

// Whole: stamped, named beside the target, exchanged with it; then the old name goes.
void CopyJob::ExchangeEnd() {
  CloseFile(m_old);
  if (!m_exchanging) {
    // Equal: not written, and it keeps its links.
    if (m_hadMark) marks::ClearUpdate(-1, m_target);
    return;
  }
  const FileStatus now = platform::StatEntry(m_target);
  // Another program's file at the target's name is neither replaced nor removed.
  const bool sameTarget = now.kind == EntryKind::File && now.inode == m_tgt.inode &&
                          now.device == m_tgt.device;
  if (SourceChanged() || !sameTarget || !platform::FlushFd(m_out.fd)) return FailEnd();
  (void)platform::SetPermissionsFd(m_out.fd, m_src.mode);
  (void)platform::SetTimesFd(m_out.fd, m_src.mtime, m_src.atime);
  if (m_unnamed) {
    if (!platform::LinkUnnamed(m_out.fd, m_temporary)) return FailEnd();
    m_unnamed = false;  // named now: a failure from here on removes it
  }
  if (!platform::RenameExchange(m_temporary, m_target)) return FailEnd();
  m_exchanged = true;
  platform::TrashedAs where;
  if (GiveUpOldName(where)) {
    // Its last name: the old content is in the trash, and undo can put it back.
    NoteTrashed(e, m_target, where);
    NoteNewFile(e, m_target);
  } else {
    NoteUpdated(e, m_target);
  }
  marks::ClearExchange(m_target, m_temporary);
  CloseFile(m_out);
}

// The old inode under the temporary name: with other names left it is only unlinked; when this
// was its last name (the others went meanwhile) it goes to the trash like any old content.
bool CopyJob::GiveUpOldName(platform::TrashedAs& where) {
  const FileStatus old = platform::StatEntry(m_temporary);
  const bool sameOld = old.kind == EntryKind::File && old.inode == m_tgt.inode &&
                       old.device == m_tgt.device;
  if (sameOld && old.links > 1 && platform::RemoveOwnFile(m_temporary)) return false;
  if (platform::MoveToTrash(m_temporary, &where)) return true;
  if (FileExists(m_temporary)) AddReportLine(e, report::DeleteFailed(m_temporary));
  return false;
}

// Stopped or failed before the exchange: the target was never touched; the new copy goes.
void CopyJob::AbortExchange() {
  CloseFile(m_in);
  CloseFile(m_old);
  if (m_exchanging && !m_exchanged) {
    if (!m_unnamed && m_out.IsOpen() && TemporaryIsOurs())
      (void)platform::RemoveOwnFile(m_temporary);
    marks::ClearExchange(m_target, m_temporary);
  }
  CloseFile(m_out);
  HideLabels();
}

// A temporary of an exchange that a killed run left beside this target: the new copy, never
// exchanged, goes; the old inode under it goes when it still has other names. An old content
// with no other name left is the user's to judge, like any set-aside file.
void CopyJob::SettleLeftExchange(const std::string& temporary) {
  const FileStatus st = platform::StatEntry(temporary);
  if (st.kind != EntryKind::File) return;
  const bool oldInode = st.inode == marks::ExchangedInode(temporary);
  if (!MayChangeDisk(e)) return;
  if (!oldInode || st.links > 1) {
    if (platform::RemoveOwnFile(temporary)) marks::ClearExchange(m_target, temporary);
    return;
  }
  ShowError(e, report::PathMessage(temporary, " holds the old content of an interrupted copy."));
}

}  // namespace dorvalin::copier
