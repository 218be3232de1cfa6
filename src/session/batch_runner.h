#pragma once
// Runs over pairs: the ticked (or all) stored pairs as one run, and the editor's pair once. The
// engine's current job must be the editor model, which loads each pair before it runs.

namespace dorvalin {

struct Engine;
class EditorModel;
class SettingsStore;

// Runs or previews the ticked pairs, or every pair when `allPairs`, in list order, as one run:
// one start line, a header per pair, one summary. A stop request ends the batch after a pair.
void RunSelectedPairs(Engine& engine, EditorModel& model, bool preview, bool allPairs);

// Takes the last real run back (its undo journal, at `engine.undo.Path()`), as a run of its own,
// or previews what that would do, with the [Settings] of `store` (how many logs are kept).
// Returns false, with an error line, when there is no journal.
bool RunUndo(Engine& engine, const SettingsStore& store, bool preview);

// Runs or previews the editor's pair once, as a batch of one.
void RunCurrentPair(Engine& engine, EditorModel& model, bool preview);

}  // namespace dorvalin
