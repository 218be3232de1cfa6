#pragma once
// What the actions tell the undo journal once a change on disk has worked. A preview changes
// nothing and so notes nothing; a run without a journal notes into nothing.

#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dorvalin {

struct Engine;
namespace platform {
struct TrashedAs;
}

void NoteTrashed(Engine& engine, const std::string& path, const platform::TrashedAs& where);
void NoteMoved(Engine& engine, const std::string& from, const std::string& to);
// Notes the file at `path` as it is now (size and time stamp), so that undo trashes it only
// while nobody changed it.
void NoteNewFile(Engine& engine, const std::string& path);
// Notes a new file before it is whole or named: as it will be, `size` bytes stamped `mtime`.
void NoteNewFile(Engine& engine, const std::string& path, uint64_t size, const timespec& mtime);
void NoteNewFolders(Engine& engine, const std::vector<std::string>& folders);
void NoteUpdated(Engine& engine, const std::string& path);
// Notes an entry undo put back from the trash: undoing the undo trashes it again.
void NoteRestored(Engine& engine, const std::string& path);

// Begins the journal of a real run (UndoJournal::Begin): at its first change the last one is kept
// as Dorvalin.undo.1 (and so on, as many as the logs, KeepLogs) and an empty one begins.
void StartUndoJournal(Engine& engine);

// Makes every missing folder before the last separator of `path` and notes the ones it made.
// Returns whether the folder is there afterwards.
bool MakeFoldersFor(Engine& engine, const std::string& path);

}  // namespace dorvalin
