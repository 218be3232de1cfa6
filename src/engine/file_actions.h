#pragma once
// The file actions: one action on one source/target pair of paths. Publish, Update, Sync and
// Refresh go to the block copier; Copy, Copy-Replace, Move, Move-Replace, Rename and Delete are
// decided here, carried out with the shell file operations and checked on disk afterwards.

#include <string>

namespace dorvalin {

struct Engine;

enum class CompareOutcome {
  SameFile,       // same name, size and modification time
  KeepTarget,     // NoDateCompare, or UpdateByDate with a newer target
  ReplaceTarget,  // everything else, a missing target included
};

// Decides whether `target` is to be replaced by `source`; a same file adds its size to the
// skipped bytes.
CompareOutcome CompareFiles(Engine& engine, const std::string& source, const std::string& target);

// Carries out `action` (kCurrentAction: the current pair's) on one entry. In a preview it changes
// nothing and reports what a run would do. Indices outside 0..9 do nothing.
void DoAction(Engine& engine, const std::string& source, const std::string& target,
              bool logFullPath = false, int action = -1);

// Returns whether nothing is at `path`. Only "no such file or folder" means absent: an entry
// whose status cannot be had (in a folder that can be read but not searched) is still there.
bool IsMissing(const std::string& path);

// Returns whether the entry at `path` is read-only: there, not a link (a link's own bits mean
// nothing), and without its owner's write bit.
bool IsReadOnly(const std::string& path);

// Sends `path` to the trash and reports "Deleted: " or, when it is still there, "Delete Failed: ".
void DeleteAndReport(Engine& engine, const std::string& path);
void ReportCopied(Engine& engine, const std::string& source, const std::string& target);
void ReportMoved(Engine& engine, const std::string& source, const std::string& target);

}  // namespace dorvalin
