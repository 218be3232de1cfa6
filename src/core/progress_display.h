#pragma once
// The progress area of the main window as the engine sees it: captions, their visibility and
// colour, and the two bars. The Qt window, the console host and the tests implement it.

#include <cstdint>
#include <string>

namespace dorvalin {

// The captions the engine writes, named after the window's labels.
enum class Caption {
  lblCopying,        // activity: "Copying: name", the summary after a run (a link to the log)
  lblStatus,         // status: "Size: ...", "Removing additional files from target folder..."
  lblTotalFiles,     // item counter: "5 of 120 Items"
  lblProgress,       // per-file percentage
  lblTimeRemaining,  // per-file time estimate
  lblWrite,          // written bytes and files
  lblSkip,           // skipped bytes and files
  lblDelete,         // deleted count
  lblDeleted,        // the "Deleted:" title beside lblDelete
};

enum class Bar { shpTotal, shpProgress };

// Colours the design names; everything else follows the desktop style.
enum class CaptionColour { Normal, Link, Grey };

// The bars' full scale, whatever their size on screen; the copier's 3-unit and the second pass's
// 5-unit thresholds are in these units.
constexpr int kBarScale = 7740;

// The whole run's figures, for the terminal's status line and the window's overall bar: totals
// from the scans, bytes as the copier goes through them (compared or written alike), items as
// the passes reach them. A batch adds up its pairs.
struct OverallProgress {
  std::string phase;        // "Scanning", "Copying", "Previewing", ...
  uint64_t totalBytes = 0;  // regular files of the scanned lists
  uint64_t doneBytes = 0;
  uint64_t totalItems = 0;  // entries of the scanned lists
  uint64_t doneItems = 0;
  std::string currentFile;  // exact bytes of the path; empty between files
  int64_t startMs = 0;      // monotonic: when the first file was reached (for speed)
  int64_t nowMs = 0;        // monotonic: when these figures were taken
};

class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  // `text` is UTF-8 for display; paths in it are shown, never parsed back.
  virtual void SetCaption(Caption which, const std::string& text) = 0;
  virtual std::string CaptionText(Caption which) const = 0;
  virtual void SetVisible(Caption which, bool visible) = 0;
  virtual void SetColour(Caption which, CaptionColour colour) = 0;
  virtual int BarWidth(Bar which) const = 0;
  virtual void SetBarWidth(Bar which, int width) = 0;
  // Whether the display shows the overall figures; they cost one lstat per file after a scan, so
  // a display that does not show them is never given them.
  virtual bool WantsOverall() const { return false; }
  // The overall figures: at most every 100 ms, and at once when the phase changes.
  virtual void ShowOverall(const OverallProgress& figures) { (void)figures; }
};

}  // namespace dorvalin
