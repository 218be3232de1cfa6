#pragma once
// The start-up's reading of the command line into the editor: the action switch, the pair the
// positional parts select or give, and the option switches.

#include <string>

#include "session/command_line.h"
#include "session/editor_model.h"

namespace dorvalin {

struct StartOutcome {
  std::string error;  // a one-line message: the line cannot be used (exit status 2)
  bool compareAll = false;
  bool ok() const { return error.empty(); }
};

// Applies `line` to the editor, as the load handler does after LoadList. With --run or
// --preview the line must name what runs (a stored pair by number or text, an existing folder,
// file, or folder with a file pattern), and an action switch wins over a stored pair's action.
// With a target on the line the first part is always a path, and an exclude part replaces the
// exclude of the stored pair with that source and target.
StartOutcome ApplyCommandLine(EditorModel& model, const CommandLine& line);

// The start of every run of the program: LoadList, then the command line. A line that cannot be
// used is reported on standard error.
StartOutcome LoadAndApplyCommandLine(EditorModel& model, const CommandLine& line);

}  // namespace dorvalin
