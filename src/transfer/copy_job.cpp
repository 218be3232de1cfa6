// The copier's steps up to and through the blocks: checks, set-aside, opening, comparing and
// writing.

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
#include "core/time_rule.h"
#include "core/run_counters.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"
#include "transfer/block_compare.h"
#include "transfer/copy_job.h"
#include "transfer/copy_progress.h"
#include "transfer/date_options.h"
#include "transfer/file_access.h"
#include "transfer/file_copier.h"
#include "transfer/link_copier.h"
#include "transfer/unfinished_marks.h"
#include "transfer/set_aside_name.h"

namespace dorvalin::copier {

bool CopyJob::PreChecksSkip() {
  if (e.state.CompareAll || GetFileName(m_source) != GetFileName(m_target)) return false;
  // A target a run of ours left unfinished is looked at whatever its time says. One with the
  // source's size, time stamp to the nanosecond and bits was finished by a copy of this very
  // source (the stamp and the bits come after the last block), so any mark it has is spent: only
  // other targets need the look, which costs an attribute read per file.
  const bool finished = m_targetSize == m_size && platform::SameTime(m_tgt.mtime, m_src.mtime) &&
                        (m_tgt.mode & 07777) == (m_src.mode & 07777);
  m_hadMark = !finished && marks::MarkOf(m_target) != marks::Mark::None;
  if (m_hadMark) return false;
  bool skip = DateOptionsKeepTarget(e, m_tgt.mtimeSec, m_src.mtimeSec) ||
              (SameModTime(m_tgt.mtimeSec, m_src.mtimeSec, e.state.FatTimes) &&
               m_targetSize == m_size);
  if (skip) AddSkippedBytes(e, m_size);
  return skip;
}

bool CopyJob::ReadOnlyRefused() {
  if (!m_tgt.ReadOnly()) return false;
  if (!e.job.ReadOnly()) {
    AddReportLine(e, report::ReadOnlyCopy(m_target));
    AddSkippedBytes(e, m_size);
    return true;
  }
  // A target with other names is not written: its bits, which they share, stay as they are.
  if (MayChangeDisk(e) && !m_linked)
    m_madeWritable = platform::SetPermissions(m_target, m_tgt.mode | 0200);
  return false;
}

// Keeps the old content of a longer target under "name.Dorvalin"+n until the copy is good; a
// target that cannot be set aside is left as it was rather than rewritten in place.
bool CopyJob::SetAsideLongerTarget() {
  std::string name = SetAsideName(m_target);
  const bool marked = marks::MarkSetAside(m_target, name);
  if (!marked || !platform::RenameNoReplace(m_target, name)) {
    if (marked) marks::ClearSetAside(m_target, name);
    if (m_madeWritable) platform::SetPermissions(m_target, m_tgt.mode);
    AddReportLine(e, report::CopyFailed(m_target, m_source));
    return false;
  }
  NoteMoved(e, m_target, name);
  // The old content keeps its own bits, in the trash too: only the new target is written.
  if (m_madeWritable) platform::SetPermissions(name, m_tgt.mode);
  m_setAside = name;
  m_targetSize = 0;  // the new target starts empty: every block counts as changed
  return true;
}

// A set-aside file of ours beside a target that is to be written again was left by a run killed
// while it wrote this target: it holds the old content, and only the user removes it. A file of
// that name without our mark is the user's own.
void CopyJob::ReportLeftSetAside() {
  for (unsigned n = 1;; ++n) {
    const std::string name = SetAsideCandidate(m_target, n);
    if (!e.targetFolder.Stat(name).Exists()) return;
    const marks::Mark mark = marks::MarkOf(name);
    if (mark == marks::Mark::Exchange) SettleLeftExchange(name);
    if (mark == marks::Mark::SetAside)
      ShowError(e, report::PathMessage(name, " holds the old content of an interrupted copy."));
  }
}

// Steps before any block: existence, folder, pre-checks, read-only, set-aside. Returns false
// when the file is done with.
bool CopyJob::Prepare() {
  m_src = e.sourceFolder.Stat(m_source);
  if (m_src.kind == EntryKind::Error) {
    // There, but its status cannot be had (a folder that can be read but not searched).
    AddReportLine(e, report::CopyFailed(m_target, m_source));
    return false;
  }
  if (!m_src.Exists()) {
    ShowError(e, report::PathMessage(m_source, " does not exist."));
    return false;
  }
  m_size = m_src.size;
  const std::string folder = GetParentPath(m_target);
  const std::string& root = m_target.compare(0, e.state.TargetFolder.size(),
                                             e.state.TargetFolder) == 0
                                ? e.state.TargetFolder : e.state.SourceFolder;
  if (m_src.kind == EntryKind::Link && e.linkGuard.FolderIsSafe(root, m_target)) {
    CopyLinkEntry(e, m_source, m_target, m_full);
    return false;
  }
  if (m_src.kind != EntryKind::File || !e.linkGuard.FolderIsSafe(root, m_target)) {
    AddReportLine(e, report::CopyFailed(m_target, m_source));
    return false;
  }
  // A file handed off earlier that may write this name, or one beside it, is done first.
  if (e.pending && e.pending->Waiting() && e.pending->Touches(m_target)) SettleReports(e);
  m_tgt = e.targetFolder.Stat(m_target);
  m_existed = m_tgt.Exists();
  if (m_tgt.kind == EntryKind::Error) {
    // Something may be there that cannot be examined: it is neither created nor replaced.
    AddReportLine(e, report::CopyFailed(m_target, m_source));
    return false;
  }
  // Update never creates files, nor the folders they would go into.
  if (!m_existed && e.job.Action() == kUpdate) return false;
  // An existing target's folder is there; a new one's is looked at (and made) once per folder.
  if (!m_existed && folder != e.state.LastTargetFolder && MayChangeDisk(e)) {
    const bool missing = !IsFolder(folder);
    if (missing && (!MakeFoldersFor(e, m_target) || !IsFolder(folder))) {
      ShowError(e, report::PathMessage(folder, " does not exist."));
      // Below a root that is there (a folder without write permission) this fails the file's
      // own folder only; a root that has gone (a disk unplugged) stops the whole run.
      if (!IsFolder(root)) e.stop.RequestForFailure();
      return false;
    }
    e.state.LastTargetFolder = folder;
    e.state.LastTargetFolderMade = missing;
  }
  if (m_existed && m_tgt.kind != EntryKind::File) {
    // A link, folder or special file at the target is never written through.
    AddReportLine(e, report::CopyFailed(m_target, m_source));
    return false;
  }
  if (!m_existed) {
    // A folder this run has just made holds nothing an earlier run left.
    if (!e.state.LastTargetFolderMade || folder != e.state.LastTargetFolder) ReportLeftSetAside();
    return PlanWholeCopy();
  }
  m_targetSize = m_tgt.size;
  m_linked = m_tgt.links > 1;
  if (PreChecksSkip() || ReadOnlyRefused()) return false;
  ReportLeftSetAside();
  return m_targetSize <= m_size ||
         (PlanWholeCopy() && (m_linked || SetAsideLongerTarget()));
}

// A missing target is copied whole and a longer one rewritten whole: the plan is known before
// any block is read. Returns false in a preview, which stops here.
bool CopyJob::PlanWholeCopy() {
  if (MayChangeDisk(e, ChangeLine())) return true;
  if (m_existed) {
    ++e.state.CopiedCount;
    m_reported = true;
  } else {
    AddSkippedBytes(e, m_size);
  }
  return false;
}

// A new target (missing or set aside) is written without a name where the file system allows,
// so a run killed half way leaves no partial file under the target's name.
bool CopyJob::OpenFiles() {
  m_in = OpenKnownForRead(m_source);  // Prepare has just seen a regular file
  // A preview compares an existing target of no greater length; so does a run whose target has
  // other names, until the first change.
  if (!MayChangeDisk(e) || m_linked) {
    m_out = OpenForRead(m_target);
    return m_in.IsOpen() && m_out.IsOpen();
  }
  if (!m_existed || !m_setAside.empty()) {
    const platform::OpenResult unnamed = platform::OpenUnnamedBeside(m_target);
    m_unnamed = unnamed.ok();
    m_out.fd = unnamed.fd;
    if (!m_unnamed && unnamed.error != EOPNOTSUPP) return false;
  }
  if (!m_unnamed) {
    m_out = OpenForWrite(m_target);
    m_created = !m_existed && m_out.IsOpen();
    // Noted as it will be once whole, so that undo takes it away, and only then.
    if (m_out.IsOpen() && (!m_existed || !m_setAside.empty()))
      NoteNewFile(e, m_target, m_size, m_src.mtime);
    if (m_out.IsOpen()) NoteOwnChange();
  }
  return m_in.IsOpen() && m_out.IsOpen();
}

void CopyJob::NoteOwnChange() {
  m_ownChange = platform::StatOpen(m_out.fd).ctime;
  m_watching = true;
}

// Whether another program has changed the target written under its name since our last write:
// such a target is neither written nor stamped again.
bool CopyJob::ChangedByOther() const {
  return m_watching && !platform::SameTime(platform::StatOpen(m_out.fd).ctime, m_ownChange);
}

// Returns false when the target could not be marked: it is then not written under its name.
bool CopyJob::MarkUnfinished() {
  if (ChangedByOther()) return false;
  m_marked = marks::MarkUpdate(m_out.fd, m_target);
  // Its old content is given up from the first block on, also when the run is killed.
  if (m_marked && m_existed && m_setAside.empty()) NoteUpdated(e, m_target);
  if (m_marked) NoteOwnChange();
  return m_marked;
}

ReportLine CopyJob::ChangeLine() const {
  const std::string& verb = m_existed ? e.state.UPDATELABEL : e.state.COPYLABEL;
  return report::CopierChange(verb, m_target, m_source, m_full, e.state.SourceFolder,
                              e.state.TargetFolder, true);
}

void CopyJob::ReportChange() {
  AddReportLine(e, ChangeLine());
  ++e.state.CopiedCount;
  m_reported = true;
}

// Compares one block with the target's bytes at the same offset and writes it, whole from the
// source, when they differ. Returns false when a read or write failed.
bool CopyJob::CompareAndWrite(uint64_t position, size_t length) {
  e.sourceBuffer.resize(length);
  if (m_linked && MayChangeDisk(e) && !m_exchanging && m_targetSize != m_size &&
      !StartExchangeCopy(position))
    return false;
  if (m_exchanging) return CopyNewBlock(position, length);
  if (m_targetSize == 0 && (!m_existed || !m_setAside.empty()))
    return CopyNewBlock(position, length);
  const bool targetHasBlock = m_existed && m_targetSize >= position + length - 1;
  if (targetHasBlock) {
    switch (CompareBlock(m_in.fd, m_out.fd, position - 1, length)) {
      case BlockMatch::Same:
        AddSkippedBytes(e, length);
        return true;
      case BlockMatch::SourceFailed:
        return false;
      case BlockMatch::Differs:
        break;
    }
  }
  if (m_linked && MayChangeDisk(e))
    return StartExchangeCopy(position) && CopyNewBlock(position, length);
  if (ReadBlock(m_in, e.sourceBuffer, int64_t(position)) != int64_t(length)) return false;
  if (!m_reported) ReportChange();
  if (!MayChangeDisk(e)) {  // a preview: the line just reported is the plan
    m_planned = true;
    return true;
  }
  if (!m_unnamed && !m_marked && !MarkUnfinished()) return false;
  if (ChangedByOther()) return false;
  const bool written = WriteBlock(m_out, e.sourceBuffer.data(), length, int64_t(position));
  if (m_watching) NoteOwnChange();  // at once: a flush does not move it, another's write does
  if (!written) return false;
  m_written += length;
  AddWrittenBytes(e, length);
  // Old content given up in place is made durable before the next block is read.
  if (m_existed && m_setAside.empty()) return platform::FlushFd(m_out.fd);
  return true;
}

// A new target has nothing to compare: the kernel copies the block, without our buffers.
bool CopyJob::CopyNewBlock(uint64_t position, size_t length) {
  if (!m_unnamed && !m_marked && !MarkUnfinished()) return false;
  if (ChangedByOther()) return false;
  // A new file keeps the holes of a sparse source; CopyBlocks gives it its length at the end.
  const bool copied =
      m_sparse ? platform::CopyDataOfRange(m_in.fd, m_out.fd, position - 1, length,
                                           e.sourceBuffer.data())
               : platform::CopyRange(m_in.fd, m_out.fd, position - 1, length,
                                     e.sourceBuffer.data());
  if (m_watching) NoteOwnChange();
  if (!copied) return false;
  // A large new file goes to the disk while it is copied, not only once it is whole.
  if (m_size > BlockSize) NoteUnflushed(e, GetParentPath(m_target));
  if (!m_reported) ReportChange();
  m_written += length;
  AddWrittenBytes(e, length);
  return true;
}

Transfer CopyJob::CopyBlocks() {
  CopyProgress progress(e, m_size, m_startSeconds);
  const size_t blockLength = size_t(std::min<uint64_t>(BlockSize, m_size));
  // An empty source has no block to differ, yet a new target or a longer one set aside is a
  // change; an existing empty target is not.
  if (m_size == 0 && (!m_existed || !m_setAside.empty())) ReportChange();
  if (m_size == 0 && m_linked && m_targetSize > 0) {
    if (!StartExchangeCopy(1)) return Transfer::Failed;
    ReportChange();
  }
  m_sparse = platform::IsSparse(m_src) && !m_linked && (!m_existed || !m_setAside.empty()) &&
             MayChangeDisk(e);
  for (uint64_t position = 1; position <= m_size; position += blockLength) {
    if (e.stop.Requested()) return Transfer::Stopped;
    progress.AtBlock(position);
    const size_t length = size_t(std::min<uint64_t>(blockLength, m_size - position + 1));
    if (!CompareAndWrite(position, length)) return Transfer::Failed;
    if (m_planned) break;
  }
  if (m_sparse && m_size > 0) {  // a hole at the end is the new file's length
    const bool sized = platform::Truncate(m_out.fd, m_size);
    if (m_watching) NoteOwnChange();
    if (!sized) return Transfer::Failed;
  }
  if (progress.Shown()) e.progress.SetCaption(Caption::lblProgress, "100%");
  return Transfer::Done;
}

}  // namespace dorvalin::copier
