#pragma once
// What an undo of the last run would do, as the lines of its preview: shown in the log viewer
// before the user takes the run back. Working it out touches nothing and writes no log, so the
// log the user is looking at stays as it is.

#include <string>
#include <vector>

namespace dorvalin {

class EditorModel;

// Returns the planned lines of an undo of the journal at `journal` (its header first), or none
// when there is no journal to read.
std::vector<std::string> PlanUndo(EditorModel& model, const std::string& journal);

}  // namespace dorvalin
