#include "transfer/link_copier.h"

#include "core/engine.h"
#include "core/path_helpers.h"
#include "core/preview_gate.h"
#include "core/report_vocabulary.h"
#include "core/undo_notes.h"
#include "core/run_counters.h"
#include "platform/fs.h"
#include "platform/links.h"
#include "platform/shell_ops.h"
#include "transfer/date_options.h"

namespace dorvalin {

namespace {

ReportLine ChangeLine(Engine& e, const std::string& verb, const std::string& source,
                      const std::string& target, bool full) {
  return report::CopierChange(verb, target, source, full, e.state.SourceFolder,
                              e.state.TargetFolder, true);
}

}  // namespace

void CopyLinkEntry(Engine& e, const std::string& source, const std::string& target, bool full) {
  std::string text, old;
  if (!platform::ReadLinkText(source, text)) return AddReportLine(e, report::CopyFailed(target, source));
  const platform::FileStatus st = platform::StatEntry(target);
  const bool existed = st.Exists();
  if (existed && st.kind != platform::EntryKind::Link) {
    // A file or folder is not replaced by a link.
    return AddReportLine(e, report::CopyFailed(target, source));
  }
  if (existed && platform::ReadLinkText(target, old) && old == text) return AddSkippedBytes(e, 0);
  // The date options apply to a link as to a file, on the links' own times.
  const platform::FileStatus src = platform::StatEntry(source);
  if (existed && !e.state.CompareAll && GetFileName(source) == GetFileName(target) &&
      DateOptionsKeepTarget(e, st.mtimeSec, src.mtimeSec))
    return AddSkippedBytes(e, 0);
  if (!existed && e.job.Action() == kUpdate) return;
  const std::string& verb = existed ? e.state.UPDATELABEL : e.state.COPYLABEL;
  const ReportLine line = ChangeLine(e, verb, source, target, full);
  if (!MayChangeDisk(e, line)) return;
  platform::TrashedAs where;
  const bool cleared =
      MakeFoldersFor(e, target) && (!existed || platform::MoveToTrash(target, &where));
  if (cleared && existed) NoteTrashed(e, target, where);
  if (!cleared || !platform::MakeLink(text, target))
    return AddReportLine(e, report::CopyFailed(target, source));
  (void)platform::SetTimes(target, src.mtime, src.atime);
  NoteNewFile(e, target);
  AddReportLine(e, line);
  AddWrittenFile(e, 0);
}

}  // namespace dorvalin
