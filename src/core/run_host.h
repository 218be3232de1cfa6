#pragma once
// What a run needs from whoever hosts it: the main window, the console host of runs without a
// window, or a test. The engine reaches the windows only through this and ProgressDisplay.

#include <string>

#include "core/report_line.h"

namespace dorvalin {

class RunHost {
 public:
  virtual ~RunHost() = default;

  // Lets the window system repaint and handle input (Stop, Esc) during long work.
  virtual void Yield() = 0;
  // Locks (false) or unlocks (true) the pair editor and the action controls.
  virtual void EnableControls(bool enabled) = 0;
  // Resets the progress display: captions, bars and counters.
  virtual void ClearProgress() = 0;
  virtual void StartElapsedTimer() = 0;
  virtual void StopElapsedTimer() = 0;
  // "Stop" during a run, "Run >" otherwise.
  virtual void SetRunCaption(const std::string& caption) = 0;
  // A warning box in the window; standard error without one.
  virtual void ShowWarning(const std::string& message) = 0;
  // A text that must reach the user exactly as it is (a refused run, a log that cannot be
  // written): a box in the window, one line on standard error without one.
  virtual void ShowMessage(const std::string& text) { ShowWarning(text); }
  // The Source field gets the keyboard focus at the end of a run.
  virtual void FocusSource() = 0;

  // The preview list of a preview run: created at the start, filled as reports are written, and
  // shown (modally, where there is a window) at the end.
  virtual void CreatePreviewList() = 0;
  virtual void AddPreviewEntry(const ReportPiece& piece, bool ticked) = 0;
  virtual void ShowPreviewList() = 0;

  // Records the run's pair in the pair list (inserting it at the top when it is new) and stores
  // its options; returns its position.
  virtual int AddPairIfNew(const std::string& source, const std::string& target,
                           const std::string& exclude, const std::string& description) = 0;

  // Asks whether a run may move many files to the trash (the mass-deletion guard); `question`
  // names how many of how many and where. No host asks by default: the deletions are skipped.
  virtual bool AskDeletions(const std::string& question) { (void)question; return false; }
  // A warning shown above the entries of the preview list (the mass-deletion guard's).
  virtual void AddPreviewWarning(const std::string& text) { (void)text; }

  // Every report as it is written, after the log has it (the console host prints from here).
  virtual void ReportWritten(const ReportLine& line) { (void)line; }
};

}  // namespace dorvalin
