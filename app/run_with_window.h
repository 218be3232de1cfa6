#pragma once
// A start with the main window: interactive, or a batch or single run shown in the window.

#include "session/command_line.h"

namespace dorvalin {

int RunWithWindow(int argc, char** argv, const CommandLine& line);

}  // namespace dorvalin
