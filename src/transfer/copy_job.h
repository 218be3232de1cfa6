#pragma once
// The copier's one copy in flight: the steps of CopyFileBlocks for one source and target. Used
// only by the copier's own files.

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"
#include "platform/fs.h"
#include "transfer/file_access.h"

namespace dorvalin::copier {

using platform::EntryKind;
using platform::FileStatus;

enum class Transfer { Done, Stopped, Failed };

// A target written under its own name carries the sticky bit (meaningless on a file) until it
// is whole and stamped. Its time stamp cannot mark it: every write sets it to now, which "target
// is newer" would take as up to date. The next run never skips a marked target.
constexpr unsigned kUnfinished = S_ISVTX;

// "name.Dorvalin"+n beside `target`, cut short for a name near the limit.
std::string SetAsideCandidate(const std::string& target, unsigned n);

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
  bool CopyNewBlock(uint64_t position, size_t length);
  ReportLine ChangeLine() const;
  void ReportChange();
  bool PlanWholeCopy();
  bool PlaceUnnamed();
  void NormalEnd();
  void AbortEnd();
  void FailEnd();
  void RestoreSetAside(bool ours);
  bool SourceChanged() const;
  bool TargetIsOurs() const;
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
  bool m_marked = false;   // the target carries kUnfinished
  bool m_reported = false;
  bool m_planned = false;  // a preview has reported the change: nothing more to read
  uint64_t m_written = 0;
  FileHandle m_in, m_out;
};

}  // namespace dorvalin::copier
