#include "run_without_window.h"

#include <signal.h>

#include <cstdio>

#include "console_host.h"
#include "core/engine.h"
#include "session/batch_runner.h"
#include "session/editor_model.h"
#include "session/start_sequence.h"
#include "core/action_log.h"
#include "storage/settings_store.h"

namespace dorvalin {

namespace {

// Async-signal-safe: one lock-free store into the program's stop request.
void RequestStop(int) { ProgramStopRequest().Request(); }

// SIGINT and SIGTERM act as Stop: the run ends at its next check, restores a set-aside target
// and writes its summary.
void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = RequestStop;
  // A signal must not cut short a line being written to a pipe or the log.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A reader that went away (| head) must not kill a run in the middle of a file; the log
  // still gets every line.
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int RunWithoutWindow(const CommandLine& line) {
  SettingsStore store(SettingsStore::DefaultPath());
  EditorModel model(store);
  const StartOutcome start = LoadAndApplyCommandLine(model, line);
  if (!start.ok()) return 2;
  ConsoleHost host(model, line.Has("verbose"));
  Engine engine(model, host, host);
  engine.title = ProgramTitle();
  engine.log.SetPath(DefaultLogPath());
  engine.state.CompareAll = start.compareAll;
  engine.state.ExtendedMode = model.ExtendedMode();
  engine.settings.allowDeletions = line.Has("allow-deletions");
  CatchStopSignals();
  if (line.Once()) {
    RunCurrentPair(engine, model, line.Has("preview"));
  } else if (line.Batch()) {
    RunSelectedPairs(engine, model, line.Has("previewall"), line.Has("runall"));
  }
  model.SaveOnShutdown();
  return engine.state.FailureCount > 0 ? 1 : 0;
}

}  // namespace dorvalin
