#pragma once
// A start without a window: the batch, or the pair the command line gives, through the console
// host, then the shut-down save. Returns the exit status.

#include "session/command_line.h"

namespace dorvalin {

int RunWithoutWindow(const CommandLine& line);

}  // namespace dorvalin
