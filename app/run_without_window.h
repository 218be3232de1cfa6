#pragma once
// A start without a window: the batch, or the pair the command line gives, through the console
// host, then the shut-down save. Returns the exit status.

#include "session/command_line.h"

namespace dorvalin {

int RunWithoutWindow(const CommandLine& line);
// --undo (with --preview: what it would do): the last real run taken back, without a window.
int UndoWithoutWindow(const CommandLine& line);

}  // namespace dorvalin
