#pragma once
// The copier's one copy in flight: the steps of CopyFileBlocks for one source and target. Used
// only by the copier's own files.

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"
#include "platform/fs.h"
#include "platform/shell_ops.h"
#include "transfer/file_access.h"

namespace dorvalin::copier {

using platform::EntryKind;
using platform::FileStatus;

enum class Transfer { Done, Stopped, Failed };


class CopyJob {
 public:
  CopyJob(Engine& engine, const std::string& source, const std::string& target, bool full)
      : e(engine), m_source(source), m_target(target), m_full(full) {}
  void Run();
  // The steps after Prepare, for a missing target whose source Prepare saw as `source`: on a
  // copy worker's engine.
  void RunPrepared(const FileStatus& source, int64_t startSeconds);

 private:
  bool HandedOff();
  void CopyPrepared();
  bool Prepare();
  bool PreChecksSkip();
  bool ReadOnlyRefused();
  bool SetAsideLongerTarget();
  void ReportLeftSetAside();
  void SettleLeftExchange(const std::string& temporary);
  bool MarkUnfinished();
  void GiveUpSetAside();
  bool OpenFiles();
  Transfer CopyBlocks();
  bool CompareAndWrite(uint64_t position, size_t length);
  bool CopyNewBlock(uint64_t position, size_t length);
  ReportLine ChangeLine() const;
  bool StartExchangeCopy(uint64_t position);
  bool CopyPrefix(uint64_t length);
  void ExchangeEnd();
  // Returns whether the old content went to the trash (as `where`) rather than being unlinked.
  bool GiveUpOldName(platform::TrashedAs& where);
  void AbortExchange();
  bool TemporaryIsOurs() const;
  void ReportChange();
  bool PlanWholeCopy();
  bool PlaceUnnamed();
  void NormalEnd();
  void AbortEnd();
  void FailEnd();
  void RestoreSetAside(bool ours);
  bool SourceChanged() const;
  bool TargetIsOurs() const;
  void NoteOwnChange();
  bool ChangedByOther() const;
  void HideLabels();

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
  bool m_marked = false;   // the file written carries our mark (marks::MarkUpdate, exchange)
  bool m_hadMark = false;  // the target carried our mark before this copy
  // A target with other names is never written in place: a new copy is written beside it and
  // exchanged with it once whole.
  bool m_linked = false;
  bool m_exchanging = false;  // the new copy is being written
  bool m_exchanged = false;
  std::string m_temporary;    // the new copy's name until the exchange, the old one's after
  FileHandle m_old;           // the target, read for the comparison while the copy is written
  bool m_reported = false;
  bool m_planned = false;  // a preview has reported the change: nothing more to read
  uint64_t m_written = 0;
  FileHandle m_in, m_out;
  // The status-change time of the target written under its name, as our own last change left
  // it: another program's write moves it.
  timespec m_ownChange{};
  bool m_watching = false;
  bool m_sparse = false;  // a new target written only where the sparse source holds data
};

}  // namespace dorvalin::copier
