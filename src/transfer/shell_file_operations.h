#pragma once
// Whole-entry copy, move, rename and delete for the file actions, the Refresh pass and the
// copier's set-aside file. Deletion always goes to the trash. No wrapper reports anything: every
// caller looks at the disk afterwards and writes its own report line. What worked is noted in the
// undo journal.

#include <string>

namespace dorvalin {

struct Engine;

enum ShellOperation { kShellMove = 1, kShellCopy = 2, kShellDelete = 3, kShellRename = 4 };

// There are no flags: on Linux nothing asks for confirmation or shows a progress window, and
// every deletion goes to the trash, so the design's flag sets would decide nothing.

// Carries out one operation; returns whether it worked (callers look at the disk instead).
[[nodiscard]] bool ShellFileOperation(const std::string& from, const std::string& to,
                                      int operation);
// Moves `path` (a folder with everything in it) to the trash.
[[nodiscard]] bool ShellDelete(Engine& engine, const std::string& path);
// These first create every missing folder of `to`. None replaces an existing entry.
[[nodiscard]] bool ShellCopy(Engine& engine, const std::string& from, const std::string& to);
[[nodiscard]] bool ShellMove(Engine& engine, const std::string& from, const std::string& to);
[[nodiscard]] bool ShellRename(Engine& engine, const std::string& from, const std::string& to);

}  // namespace dorvalin
