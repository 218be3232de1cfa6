#include "session/batch_runner.h"

#include <cstdlib>

#include "core/action_log.h"
#include "core/engine.h"
#include "core/report_vocabulary.h"
#include "core/undo_notes.h"
#include "engine/run_frame.h"
#include "engine/sync_driver.h"
#include "engine/undo_run.h"
#include "session/editor_model.h"
#include "session/run_settings_loader.h"

namespace dorvalin {

namespace {

// The stored "selcount", shown as the batch's total; the number of pairs when absent.
int SelectedCount(EditorModel& model) {
  const std::string text = model.Store().Get("MRU", "selcount", "");
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') return int(model.Pairs().size());
  return int(value);
}

}  // namespace

void RunSelectedPairs(Engine& engine, EditorModel& model, bool preview, bool allPairs) {
  LoadRunSettings(engine, model.Store());
  const RunFrame frame(engine, preview);
  if (!frame.Started()) return;
  const int pairs = int(model.Pairs().size());
  const int total = allPairs ? pairs : SelectedCount(model);
  int processed = 0;
  for (int i = 0; i < int(model.Pairs().size()); ++i) {
    const int number = model.StoredNumber(i);
    const bool taken = allPairs || number <= 0 || ReadSelected(model.Store(), number);
    if (taken) {
      model.SelectPair(i);
      ++processed;
      model.SetPairLabel("Pair: " + std::to_string(processed) + " of " + std::to_string(total));
      engine.host.Yield();
      DoSyncFiles(engine);
    }
    if (engine.stop.Requested()) break;
  }
}

bool RunUndo(Engine& engine, const SettingsStore& store, bool preview) {
  LoadRunSettings(engine, store);
  engine.state.ReadsUndoJournal = true;
  const RunFrame frame(engine, preview);
  engine.state.ReadsUndoJournal = false;
  if (!frame.Started()) return true;  // refused, and said so
  const std::string journal = engine.undo.Path();
  bool readable = false;
  const std::vector<UndoEntry> entries = ReadUndoJournal(journal, &readable);
  if (!readable) {
    AddReportLine(engine, report::Error("there is no run to undo (" +
                                        report::PathMessage(journal, " cannot be read)")));
    return false;
  }
  if (!preview) StartUndoJournal(engine);
  UndoLastRun(engine, journal, entries);
  return true;
}

void RunCurrentPair(Engine& engine, EditorModel& model, bool preview) {
  LoadRunSettings(engine, model.Store());
  const RunFrame frame(engine, preview);
  if (!frame.Started()) return;
  DoSyncFiles(engine);
}

}  // namespace dorvalin
