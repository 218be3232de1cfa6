#pragma once
// Whole-entry copy, move, rename and delete for the file actions, the Refresh pass and the
// copier's set-aside file. Deletion always goes to the trash. No wrapper reports anything: every
// caller looks at the disk afterwards and writes its own report line. What worked is noted in the
// undo journal.

#include <string>

namespace dorvalin {

struct Engine;

enum ShellOperation { kShellMove = 1, kShellCopy = 2, kShellDelete = 3, kShellRename = 4 };

// The flag sets of the callers: copies and moves (336), deletions (340), renames (84). On Linux
// they change nothing: there is no confirmation or progress window, and deletion always trashes.
constexpr unsigned kFlagsCopyMove = 336;
constexpr unsigned kFlagsDelete = 340;
constexpr unsigned kFlagsRename = 84;

// Carries out one operation; returns whether it worked (callers look at the disk instead).
bool ShellFileOperation(const std::string& from, const std::string& to, int operation,
                        unsigned flags);
// Moves `path` (a folder with everything in it) to the trash.
bool ShellDelete(Engine& engine, const std::string& path, unsigned flags = kFlagsDelete);
// These first create every missing folder of `to`. None replaces an existing entry.
bool ShellCopy(Engine& engine, const std::string& from, const std::string& to,
               unsigned flags = kFlagsCopyMove);
bool ShellMove(Engine& engine, const std::string& from, const std::string& to,
               unsigned flags = kFlagsCopyMove);
bool ShellRename(Engine& engine, const std::string& from, const std::string& to);

}  // namespace dorvalin
