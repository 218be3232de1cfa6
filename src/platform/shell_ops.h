#pragma once
// Whole-entry operations: the trash, copy, move and rename. None of them ever replaces an
// existing entry, and none deletes anything for good. Each returns whether it worked, but the
// engine decides from what the disk shows afterwards.

#include <string>

namespace dorvalin::platform {

// Moves a file, folder (whole) or link to the freedesktop.org trash: the home trash for entries
// on its file system, else the volume's .Trash/$UID or .Trash-$UID, with a .trashinfo whose Path
// is percent-encoded. Below a held root the entry is renamed from its folder's handle (below.h).
// `where`, when given, gets the entry's place in the trash.
struct TrashedAs {
  std::string files;  // the entry's path in the trash's files/
  std::string info;   // its .trashinfo
};
bool MoveToTrash(const std::string& path, TrashedAs* where = nullptr);

// Puts an entry the trash holds as `from` back at `path` (renamed, never replacing anything, the
// folders on the way made when missing) and removes its .trashinfo. False, with errno EEXIST,
// when something stands at `path`.
bool RestoreFromTrash(const TrashedAs& from, const std::string& path);

// Copies a file, link (as a link) or folder with everything in it, with its permission bits and
// times, like cp -a. A single file is written without a name (O_TMPFILE) where the file system
// allows, anything else under a temporary name beside its target; either gets the target's name
// only when complete, and an existing target is never replaced.
bool CopyEntry(const std::string& from, const std::string& to);

// Renames; across file systems copies, checks the copy and only then removes the source.
bool MoveEntry(const std::string& from, const std::string& to);

}  // namespace dorvalin::platform
