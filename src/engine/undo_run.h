#pragma once
// Undo of the last run: its journal taken back in reverse order. Trashed entries go back to their
// place, moves and renames are reversed, new files and folders that are still as the run left
// them go to the trash, and files updated in place are listed, since their old content is gone.
// It never deletes anything for good and never replaces an entry; it is a run of its own (framed
// by the caller), noted in a journal of its own, so it can be undone in turn.

#include <string>
#include <vector>

#include "core/undo_journal.h"

namespace dorvalin {

struct Engine;

// Takes back `entries`, read from the journal at `journal` (named in the header line), last
// entry first. In a preview every step is reported as planned and nothing is touched.
void UndoLastRun(Engine& engine, const std::string& journal,
                 const std::vector<UndoEntry>& entries);

}  // namespace dorvalin
