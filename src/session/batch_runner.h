#pragma once
// Runs over pairs: the ticked (or all) stored pairs as one run, and the editor's pair once. The
// engine's current job must be the editor model, which loads each pair before it runs.

namespace dorvalin {

struct Engine;
class EditorModel;

// Runs or previews the ticked pairs, or every pair when `allPairs`, in list order, as one run:
// one start line, a header per pair, one summary. A stop request ends the batch after a pair.
void RunSelectedPairs(Engine& engine, EditorModel& model, bool preview, bool allPairs);

// Runs or previews the editor's pair once, as a batch of one.
void RunCurrentPair(Engine& engine, EditorModel& model, bool preview);

}  // namespace dorvalin
