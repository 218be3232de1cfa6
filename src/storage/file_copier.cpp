#include "storage/file_copier.h"

#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/engine.h"
#include "engine/path_helpers.h"
#include "engine/report_vocabulary.h"
#include "engine/run_frame.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"
#include "storage/copy_progress.h"
#include "storage/file_access.h"
#include "storage/link_copier.h"

namespace dorvalin {

namespace {

using platform::EntryKind;
using platform::FileStatus;

// The longest name the file systems take, in bytes.
constexpr size_t kNameMax = 255;

// "name.Dorvalin"+n beside `target`. A name near the limit leaves no room for the suffix: it is
// cut short, never inside a UTF-8 sequence.
std::string SetAsideCandidate(const std::string& target, unsigned n) {
  const std::string name = GetFileName(target);
  const std::string suffix = ".Dorvalin" + std::to_string(n);
  size_t keep = std::min(name.size(), kNameMax - suffix.size());
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  return GetParentPath(target) + name.substr(0, keep) + suffix;
}

// One copy in flight; the buffers are kept between files and only grow.
std::vector<char> g_sourceBuffer;
std::vector<char> g_targetBuffer;

enum class Transfer { Done, Stopped, Failed };

// A target written under its own name carries the sticky bit (meaningless on a file) until it
// is whole and stamped. Its time stamp cannot mark it: every write sets it to now, which "target
// is newer" would take as up to date. The next run never skips a marked target.
constexpr unsigned kUnfinished = S_ISVTX;

class CopyJob {
 public:
  CopyJob(Engine& engine, const std::string& source, const std::string& target, bool full)
      : e(engine), m_source(source), m_target(target), m_full(full) {}
  void Run();

 private:
  bool Prepare();
  bool PreChecksSkip();
  bool ReadOnlyRefused();
  bool SetAsideLongerTarget();
  void ReportLeftSetAside();
  void MarkUnfinished();
  void GiveUpSetAside();
  bool OpenFiles();
  Transfer CopyBlocks();
  bool CompareAndWrite(uint64_t position, size_t length);
  void ReportChange();
  bool PlaceUnnamed();
  void NormalEnd();
  void AbortEnd();
  void FailEnd();
  void RestoreSetAside(bool ours);
  bool SourceChanged() const;
  bool TargetIsOurs() const;
  void HideLabels();
  bool Preview() const { return e.state.PreviewMode; }

  Engine& e;
  const std::string& m_source;
  const std::string& m_target;
  const bool m_full;
  FileStatus m_src, m_tgt;
  int64_t m_startSeconds = 0;
  bool m_existed = false;
  uint64_t m_size = 0, m_targetSize = 0;
  std::string m_setAside;
  bool m_madeWritable = false;
  bool m_created = false;  // the target is a new file of ours
  bool m_unnamed = false;  // the new target has no name until it is whole (O_TMPFILE)
  bool m_marked = false;   // the target carries kUnfinished
  bool m_reported = false;
  uint64_t m_written = 0;
  FileHandle m_in, m_out;
};

bool CopyJob::PreChecksSkip() {
  if (e.state.CompareAll || GetFileName(m_source) != GetFileName(m_target)) return false;
  if ((m_tgt.mode & kUnfinished) && !(m_src.mode & kUnfinished)) return false;
  bool skip = e.job.NoDateCompare() ||
              (e.job.UpdateByDate() && m_tgt.mtimeSec > m_src.mtimeSec) ||
              (m_tgt.mtimeSec == m_src.mtimeSec && m_targetSize == m_size);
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
  if (!Preview()) m_madeWritable = platform::SetPermissions(m_target, m_tgt.mode | 0200);
  return false;
}

// Keeps the old content of a longer target under "name.Dorvalin"+n until the copy is good; a
// target that cannot be set aside is left as it was rather than rewritten in place.
bool CopyJob::SetAsideLongerTarget() {
  if (Preview() || m_targetSize <= m_size) return true;
  std::string name = SetAsideName(m_target);
  if (!platform::RenameNoReplace(m_target, name)) {
    if (m_madeWritable) platform::SetPermissions(m_target, m_tgt.mode);
    AddReportLine(e, report::CopyFailed(m_target, m_source));
    return false;
  }
  m_setAside = name;
  m_targetSize = 0;  // the new target starts empty: every block counts as changed
  return true;
}

// A set-aside file beside a target that is to be written again was left by a run killed while
// it wrote this target: it holds the old content, and only the user removes it.
void CopyJob::ReportLeftSetAside() {
  for (unsigned n = 1;; ++n) {
    const std::string name = SetAsideCandidate(m_target, n);
    if (!platform::StatEntry(name).Exists()) return;
    ShowError(e, report::PathMessage(name, " holds the old content of an interrupted copy."));
  }
}

// Steps before any block: existence, folder, pre-checks, read-only, set-aside. Returns false
// when the file is done with.
bool CopyJob::Prepare() {
  m_src = platform::StatEntry(m_source);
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
  m_tgt = platform::StatEntry(m_target);
  m_existed = m_tgt.Exists();
  if (m_tgt.kind == EntryKind::Error) {
    // Something may be there that cannot be examined: it is neither created nor replaced.
    AddReportLine(e, report::CopyFailed(m_target, m_source));
    return false;
  }
  // Update never creates files, nor the folders they would go into.
  if (!m_existed && e.job.Action() == kUpdate) return false;
  if (!Preview() && (!platform::MakeSureDirectoryPathExists(m_target) || !IsFolder(folder))) {
    ShowError(e, report::PathMessage(folder, " does not exist."));
    // Below a root that is there (a folder without write permission) this fails the file's
    // own folder only; a root that has gone (a disk unplugged) stops the whole run.
    if (!IsFolder(root)) StopRequested = true;
    return false;
  }
  if (m_existed && m_tgt.kind != EntryKind::File) {
    // A link, folder or special file at the target is never written through.
    AddReportLine(e, report::CopyFailed(m_target, m_source));
    return false;
  }
  if (!m_existed) {
    ReportLeftSetAside();
    return true;
  }
  m_targetSize = m_tgt.size;
  if (PreChecksSkip() || ReadOnlyRefused()) return false;
  ReportLeftSetAside();
  return SetAsideLongerTarget();
}

// A new target (missing or set aside) is written without a name where the file system allows,
// so a run killed half way leaves no partial file under the target's name.
bool CopyJob::OpenFiles() {
  m_in = OpenForRead(m_source);
  if (Preview()) {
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
  }
  return m_in.IsOpen() && m_out.IsOpen();
}

void CopyJob::MarkUnfinished() {
  const unsigned mode = m_setAside.empty() && m_existed
                            ? m_tgt.mode | (m_madeWritable ? 0200 : 0) : 0600;
  m_marked = platform::SetPermissionsFd(m_out.fd, mode | kUnfinished);
}

void CopyJob::ReportChange() {
  const std::string& verb = m_existed ? e.state.UPDATELABEL : e.state.COPYLABEL;
  AddReportLine(e, report::CopierChange(verb, m_target, m_source, m_full, e.state.SourceFolder,
                                        e.state.TargetFolder, true));
  ++e.state.CopiedCount;
  m_reported = true;
}

// Compares one block with the target's bytes at the same offset and writes it when they differ.
// Returns false when a read or write failed.
bool CopyJob::CompareAndWrite(uint64_t position, size_t length) {
  g_sourceBuffer.resize(length);
  if (ReadBlock(m_in, g_sourceBuffer, int64_t(position)) != int64_t(length)) return false;
  size_t have = 0;
  if (m_existed && m_targetSize >= position) {
    g_targetBuffer.resize(std::min<uint64_t>(length, m_targetSize - position + 1));
    int64_t got = ReadBlock(m_out, g_targetBuffer, int64_t(position));
    have = got > 0 ? size_t(got) : 0;
  }
  if (have == length && std::memcmp(g_sourceBuffer.data(), g_targetBuffer.data(), length) == 0) {
    AddSkippedBytes(e, length);
    return true;
  }
  if (!m_reported) ReportChange();
  if (Preview()) return true;
  if (!m_unnamed && !m_marked) MarkUnfinished();
  if (!WriteBlock(m_out, g_sourceBuffer.data(), length, int64_t(position))) return false;
  m_written += length;
  AddWrittenBytes(e, length);
  // Old content given up in place is made durable before the next block is read.
  if (m_existed && m_setAside.empty()) return platform::FlushFd(m_out.fd);
  return true;
}

Transfer CopyJob::CopyBlocks() {
  CopyProgress progress(e, m_size, m_startSeconds);
  const size_t blockLength = size_t(std::min<uint64_t>(BlockSize, m_size));
  // An empty source has no block to differ, yet a longer target set aside is a change.
  if (m_size == 0 && !m_setAside.empty()) ReportChange();
  for (uint64_t position = 1; position <= m_size; position += blockLength) {
    if (StopRequested) return Transfer::Stopped;
    progress.AtBlock(position);
    const size_t length = size_t(std::min<uint64_t>(blockLength, m_size - position + 1));
    if (!CompareAndWrite(position, length)) return Transfer::Failed;
    if (Preview() && m_reported) break;
  }
  if (progress.Shown()) e.progress.SetCaption(Caption::lblProgress, "100%");
  return Transfer::Done;
}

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
  (void)platform::RenameNoReplace(m_setAside, m_target);
}

// The old content set aside goes to the trash once the new one is whole and durable; one the
// trash does not take stays, and is reported.
void CopyJob::GiveUpSetAside() {
  if (!platform::MoveToTrash(m_setAside) && FileExists(m_setAside))
    AddReportLine(e, report::DeleteFailed(m_setAside));
}

// Gives the whole new target the source's bits and times and then its name. The set-aside file
// goes first: one left by a kill must sit beside a target the next run redoes, which reports it.
bool CopyJob::PlaceUnnamed() {
  if (!m_setAside.empty() && !platform::FlushFd(m_out.fd)) return false;
  (void)platform::SetPermissionsFd(m_out.fd, m_src.mode);
  (void)platform::SetTimesFd(m_out.fd, m_src.mtime, m_src.atime);
  if (!m_setAside.empty()) GiveUpSetAside();
  return platform::LinkUnnamed(m_out.fd, m_target);
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the source was written, or replaced by another file, since it was examined: a file
// put in place under its name keeps neither its inode nor its status-change time, even when it
// has the old one's size and time stamp.
bool CopyJob::SourceChanged() const {
  const FileStatus after = platform::StatEntry(m_source);
  return after.kind != EntryKind::File || after.inode != m_src.inode ||
         after.device != m_src.device || after.size != m_size ||
         !SameTime(after.mtime, m_src.mtime) || !SameTime(after.ctime, m_src.ctime);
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
  if (Preview()) return;
  if (SourceChanged() || (!m_unnamed && !TargetIsOurs())) {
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
    NoteUnflushed(e.state, GetParentPath(m_target));
  }
  if (!m_unnamed) {
    // The time stamp first: the source's bits clear the mark, which stays until the stamp is on.
    (void)platform::SetTimesFd(m_out.fd, m_src.mtime, m_src.atime);
    (void)platform::SetPermissionsFd(m_out.fd, m_src.mode);
  }
  CloseFile(m_out);
}

// Undoes what can be undone: a set-aside target goes back, a new file of ours (partial or empty)
// is removed, a target made writable gets its bits back; a file another program has put at the
// target's name is left alone. An in-place update keeps the blocks written so far, and its
// mark, so the next run finishes it.
void CopyJob::AbortEnd() {
  const bool open = m_out.IsOpen();
  const bool ours = !m_unnamed && open && TargetIsOurs();
  if (m_setAside.empty() && m_madeWritable) {
    // A target written in part keeps its mark, so that the next run finishes it.
    const unsigned mode = m_tgt.mode | (m_marked ? kUnfinished : 0);
    if (ours) (void)platform::SetPermissionsFd(m_out.fd, mode);
    if (!open) platform::SetPermissions(m_target, mode);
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
  if (!Prepare()) return;
  if (Preview() && (!m_existed || m_targetSize > m_size)) {
    // A missing target is a copy; a longer one is rewritten whole by the run.
    if (m_existed) return ReportChange();
    AddReportLine(e, report::CopierChange(e.state.COPYLABEL, m_target, m_source, m_full,
                                          e.state.SourceFolder, e.state.TargetFolder, true));
    AddSkippedBytes(e, m_size);
    return;
  }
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

}  // namespace

std::string SetAsideName(const std::string& target) {
  for (unsigned n = 1;; ++n) {
    std::string name = SetAsideCandidate(target, n);
    if (!platform::StatEntry(name).Exists()) return name;
  }
}

void CopyFileBlocks(Engine& engine, const std::string& source, const std::string& target,
                    bool logFullPath) {
  if (source.empty() || target.empty()) return;
  CopyJob(engine, source, target, logFullPath).Run();
}

}  // namespace dorvalin
