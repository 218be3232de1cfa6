#pragma once
// The trash for an entry whose name leaves no room for ".trashinfo" beside it (a name may have
// 255 bytes, and GIO names the info file after the entry, so it refuses names of more than 245).
// Used inside the platform layer only.

#include <string>

namespace dorvalin::platform::detail {

// Moves `entry` (a path without a trailing separator) into the trash GIO would have chosen: the
// home trash when it is on the home folder's file system, else its volume's .Trash/$UID or
// .Trash-$UID. It goes there under a shorter unique name, with a .trashinfo whose Path names it
// whole, so the file manager restores it under its own name. The .trashinfo is written first
// and the entry renamed without replacing anything. Returns whether the entry is in the trash.
bool TrashUnderShortName(const std::string& entry);

}  // namespace dorvalin::platform::detail
