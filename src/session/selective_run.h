#pragma once
// The selective run: the ticked entries of a preview list carried out as a real run. Every
// entry keeps the exact paths of its operation, so the run never re-reads the shown text and no
// file name can steer it.

#include <functional>

namespace dorvalin {

struct Engine;
class EditorModel;
class EntryListModel;

// Starts a real run, calls `hide`, walks the entries in list order and hands every ticked
// operation to DoAction, then ends the run. "Source: " and "Target: " header entries give the
// roots, normalised exactly as the driver normalised the pair, and select the stored pair whose
// action and options then apply. `model` is the engine's current job.
void RunTickedActions(Engine& engine, EditorModel& model, const EntryListModel& entries,
                      const std::function<void()>& hide);

}  // namespace dorvalin
