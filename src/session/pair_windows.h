#pragma once
// What the main window asks of the pair window: the pair list, the list of a preview's planned
// operations and the log viewer. The windows of src/pairwindow implement it and app/ hands one to
// the main window, so that neither window includes the other's headers.

#include <vector>

#include "core/report_line.h"

namespace dorvalin {

class PairWindows {
 public:
  virtual ~PairWindows() = default;
  // The stored pairs, modally; returns when the list is closed (and written back).
  virtual void ShowPairList() = 0;
  // The planned operations of a preview, modally; Run All carries out the ticked ones.
  virtual void ShowPreviewActions(std::vector<PreviewEntry> entries) = 0;
  // The action log of the last run.
  virtual void ViewLog() = 0;
};

}  // namespace dorvalin
