#pragma once
// One engine: the run state with the job, display and host it works for. Every engine function
// takes it, so a window, the console host and a test each drive their own.

#include <memory>
#include <string>
#include <vector>

#include "core/early_flush.h"
#include "core/job_model.h"
#include "core/link_guard.h"
#include "core/overall_meter.h"
#include "core/pending_reports.h"
#include "core/progress_display.h"
#include "core/run_counters.h"
#include "core/run_host.h"
#include "core/run_settings.h"
#include "core/run_state.h"
#include "core/undo_journal.h"
#include "core/stop_request.h"
#include "platform/below.h"
#include "platform/folder_cursor.h"
#include "core/action_log.h"
#include "core/run_lock.h"

namespace dorvalin {

struct Engine {
  Engine(CurrentJob& job, ProgressDisplay& progress, RunHost& host)
      : job(job), progress(progress), host(host) {}
  // An engine with a stop request of its own (a copy worker's: the files in hand finish).
  Engine(CurrentJob& job, ProgressDisplay& progress, RunHost& host, StopRequest& stop)
      : job(job), progress(progress), host(host), stop(stop) {}

  CurrentJob& job;
  ProgressDisplay& progress;
  RunHost& host;
  // The program's stop request; InitSyncFiles clears it.
  StopRequest& stop = ProgramStopRequest();
  RunState state;
  CounterCaptions counterCaptions;
  RunSettings settings;
  ActionLog log;
  // Held from the start line to the summary of every run.
  RunLock runLock;
  // What a real run changed, for --undo (kept only where a path is set).
  UndoJournal undo;
  LinkGuard linkGuard;
  // The roots of the pair in hand, resolved once and held: everything below them is reached
  // from there without following a link.
  platform::HeldRoots roots;
  // The whole run's bytes and items, for a display that shows them.
  OverallMeter overall;
  // The copier's lstat of source and target entries, relative to their folder.
  platform::FolderCursor sourceFolder, targetFolder;
  // The copier's block buffers, kept from file to file; they only grow.
  std::vector<char> sourceBuffer, targetBuffer;
  // "Dorvalin 1.0": the start line and the boxes.
  std::string title;
  // Starts the disks on what the run wrote while it goes on; only the run's own engine has one.
  std::unique_ptr<EarlyFlush> earlyFlush;
  // New files being copied by the copier's workers, whose reports are still to be written.
  std::unique_ptr<PendingReports> pending;
};

// The window title: the product name and the version as major.minor.
std::string ProgramTitle();

}  // namespace dorvalin
