#pragma once
// The state of the run in hand: verbs, counters, roots and options. One run at a time.

#include <cstdint>
#include <set>
#include <string>

namespace dorvalin {

struct RunState {
  std::string SourceFolder;  // source root of the pair, with its separator
  std::string TargetFolder;  // target root of the pair, with its separator
  bool PreviewMode = false;
  bool CompareAll = false;
  bool ExtendedMode = true;
  // The run is an undo: the frame leaves the journal for it to read first.
  bool ReadsUndoJournal = false;
  // Times compared with the tolerance of FAT and exFAT disks (ChooseTimeRule), and the roots
  // that choice was made for.
  bool FatTimes = false;
  std::string TimeRuleRoots;

  // Report verbs: the preview's "Copy: " or the run's "Copied: " and so on.
  std::string COPYLABEL = "Copied: ";
  std::string MOVELABEL = "Moved: ";
  std::string UPDATELABEL = "Updated: ";
  std::string DELETELABEL = "Deleted: ";

  // Byte counts are exact integers.
  uint64_t SkippedBytes = 0;
  uint64_t WrittenBytes = 0;
  int32_t DeletedCount = 0;
  int32_t CopiedCount = 0;
  int32_t SkippedCount = 0;
  // The skipped and copied counts when the pair in hand began: in a run of several pairs each
  // pair counts its own list's entries against its own copies.
  int32_t PairSkippedBase = 0;
  int32_t PairCopiedBase = 0;

  // Whether a preview list collects this run's reports.
  bool PreviewWindow = false;
  // Failure, refusal and error lines written in this run (the exit status of runs without a
  // window is 1 when there is any).
  int32_t FailureCount = 0;
  // The run was refused because another one holds the run lock; nothing was written.
  bool Refused = false;
  // The run ended early at a stop request of the user (Stop, Esc, SIGINT, SIGTERM).
  bool Stopped = false;
  // The log could not be written (it was said once).
  bool LogFailed = false;
  // Folders that received new files that were not flushed one by one; the run makes their file
  // systems durable before its summary line.
  std::set<std::string> UnflushedTargets;
  std::string LastUnflushed;
  // The last target folder found or made; files of one folder come one after another.
  std::string LastTargetFolder;
  bool LastTargetFolderMade = false;  // made by this run: nothing left there by an earlier one
};

// Whether a run without a window exits with status 1: it wrote a failure, refusal or error line,
// was stopped, was refused, or could not write its log.
inline bool RunFailed(const RunState& state) {
  return state.FailureCount > 0 || state.Refused || state.Stopped || state.LogFailed;
}

// Notes a folder that received a new, unflushed file; returns whether it is new to the list.
inline bool NoteUnflushed(RunState& state, const std::string& folder) {
  if (folder == state.LastUnflushed) return false;
  state.LastUnflushed = folder;
  return state.UnflushedTargets.insert(folder).second;
}

}  // namespace dorvalin
