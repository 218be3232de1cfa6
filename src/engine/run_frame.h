#pragma once
// The frame of every run, preview or real, single pair or batch: InitSyncFiles before the first
// pair, FinishSyncFiles after the last, held by one RunFrame; and the counters with their
// captions.

#include <cstdint>
#include <string>

#include "core/run_counters.h"

namespace dorvalin {

struct Engine;

// Starts a run: takes the run lock, clears the stop request, starts the timer, locks the
// controls, resets the counters, sets the verbs for run or preview, creates the preview list,
// restarts the log. Returns false, having changed nothing but the state's Refused and shown
// "Another Dorvalin run is in progress (process N).", when another run holds the lock; the
// caller then must not run nor call FinishSyncFiles.
[[nodiscard]] bool InitSyncFiles(Engine& engine);
// Ends a run: makes new files durable, writes "Stopped." after a stop request of the user and
// the summary line, drops the run lock, unlocks the controls, shows the summary caption, and
// after a preview shows the preview list.
void FinishSyncFiles(Engine& engine);

// One run as a scope, the only way a run is framed (the window and the command line, the pair
// list, the selective run): sets preview or run mode and calls InitSyncFiles on construction;
// calls FinishSyncFiles and leaves preview mode on destruction. A run refused because another
// holds the run lock has not started: its caller returns at once, and nothing is finished.
class RunFrame {
 public:
  RunFrame(Engine& engine, bool preview);
  ~RunFrame();
  RunFrame(const RunFrame&) = delete;
  RunFrame& operator=(const RunFrame&) = delete;

  // False when the run was refused: nothing of it may be done.
  bool Started() const { return m_started; }

 private:
  Engine& m_engine;
  bool m_started = false;
};

// The caption that sums up a run ("5 Files Copied, 2 Files Removed"), and whether it is grey.
std::string SummaryCaption(int32_t copied, int32_t deleted, bool* grey);

// The current local date and time as "2026-12-24 04:48:07", the same in every locale.
std::string NowText();

}  // namespace dorvalin
