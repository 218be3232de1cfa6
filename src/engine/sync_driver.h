#pragma once
// The sync driver: processes the current pair once, as a run or a preview, between
// InitSyncFiles and FinishSyncFiles.

namespace dorvalin {

struct Engine;

// Writes the pair header, validates and normalises source and target, scans the source (for
// Delete also the target), hands every entry to DoAction, and for Sync and Refresh walks the
// target a second time to restore or remove what the source lacks.
void DoSyncFiles(Engine& engine);

}  // namespace dorvalin
