#include "run_without_window.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "console_host.h"
#include "core/engine.h"
#include "session/batch_runner.h"
#include "session/editor_model.h"
#include "session/start_sequence.h"
#include "core/action_log.h"
#include "core/run_lock.h"
#include "storage/settings_store.h"

namespace dorvalin {

namespace {

// During a run SIGINT and SIGTERM act as Stop: the run ends at its next check, restores a
// set-aside target and writes its summary. Outside a run there is nothing to stop, and the
// program may be blocked anywhere (a settings lock, a slow disk): the signal ends it at once.
// Async-signal-safe: a lock-free load and store, or the default action.
void RequestStop(int signal) {
  StopRequest& stop = ProgramStopRequest();
  if (stop.InRun()) {
    stop.Request();
    return;
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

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

// The console host and the engine of a run without a window, with the program's log and undo
// journal. The status line is for a person watching a terminal; cron, pipes and files get it
// only when asked for.
struct ConsoleRun {
  ConsoleRun(EditorModel& model, const CommandLine& line)
      : host(model, line.Has("verbose"),
             line.Has("progress") || (isatty(2) && !line.Has("verbose"))),
        engine(model, host, host) {
    host.WatchRun(engine.state);
    engine.title = ProgramTitle();
    engine.log.SetPath(DefaultLogPath());
    engine.undo.SetPath(DefaultUndoPath());
  }

  ConsoleHost host;
  Engine engine;
};

}  // namespace

int RunWithoutWindow(const CommandLine& line) {
  CatchStopSignals();
  // A second run is refused before it reads or writes anything: the command line's options
  // would otherwise be stored in the settings before the run frame refuses it. A line that
  // cannot be used must leave no folder behind, so nothing is created here.
  RunLock lock;
  int holder = 0;
  if (!lock.Acquire(DefaultLogPath(), &holder, false)) {
    fprintf(stderr, "%s\n", RunInProgressMessage(holder).c_str());
    return 1;
  }
  SettingsStore store(SettingsStore::DefaultPath());
  EditorModel model(store);
  const StartOutcome start = LoadAndApplyCommandLine(model, line);
  if (!start.ok()) return 2;
  ConsoleRun run(model, line);
  Engine& engine = run.engine;
  engine.state.CompareAll = start.compareAll;
  engine.state.ExtendedMode = model.ExtendedMode();
  engine.settings.allowDeletions = line.Has("allow-deletions");
  // The run frame finds the lock held and drops it after the summary.
  engine.runLock = std::move(lock);
  if (line.Once()) {
    RunCurrentPair(engine, model, line.Has("preview"));
  } else if (line.Batch()) {
    RunSelectedPairs(engine, model, line.Has("previewall"), line.Has("runall"));
  }
  model.SaveOnShutdown();
  return RunFailed(engine.state) ? 1 : 0;
}

int UndoWithoutWindow(const CommandLine& line) {
  if (!line.positional.empty()) {
    fprintf(stderr, "dorvalin: --undo takes the last run back and names no folders\n");
    return 2;
  }
  CatchStopSignals();
  SettingsStore store(SettingsStore::DefaultPath());
  store.Reload();  // for the [Settings] an undo run uses too (KeepLogs)
  EditorModel model(store);
  ConsoleRun run(model, line);
  (void)RunUndo(run.engine, store, line.Has("preview"));
  return RunFailed(run.engine.state) ? 1 : 0;
}

}  // namespace dorvalin
