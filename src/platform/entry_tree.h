#pragma once
// Whole trees for CopyEntry and MoveEntry, inside the platform layer only. A tree is listed once,
// copied from that list under a temporary name, checked against it and, for a move, removed
// entry by entry only while each entry is still what was listed. Links are never followed.

#include <string>
#include <vector>

#include "platform/fs.h"

namespace dorvalin::platform::detail {

struct TreeEntry {
  std::string rel;         // "" for the root, else "a/b" below it
  FileStatus status;       // from lstat when listed
  std::string linkTarget;  // what a link holds
};

// Lists `root` and everything below it, parents before children. Fails (errno set) on a FIFO,
// socket or device, or a folder that cannot be read: such a tree is not copied at all.
bool ListEntryTree(const std::string& root, std::vector<TreeEntry>& tree);

// Copies the listed tree to a new temporary name beside `to` and returns that name, or "" (with
// errno set and nothing left behind). Files keep their bits and times, folders are stamped after
// their content, and the copy is flushed to disk.
std::string CopyTreeToTemp(const std::string& from, const std::vector<TreeEntry>& tree,
                           const std::string& to);

// Copies the single listed file `from` into an unnamed file beside `to` (see OpenUnnamedBeside),
// with its bits and times, flushed. Returns its descriptor, or -1 with errno set (EOPNOTSUPP
// where the file system has no unnamed files).
int CopyFileToUnnamed(const std::string& from, const std::string& to);

// Returns whether the source still shows every listed entry as listed (nothing changed while it
// was copied).
bool SourceAsListed(const std::string& from, const std::vector<TreeEntry>& tree);

// Returns whether `copy` holds every listed entry with the same kind, size and link text, and
// the source still shows every entry as listed.
bool CopyMatches(const std::string& from, const std::string& copy,
                 const std::vector<TreeEntry>& tree);

// Removes a partial copy Dorvalin made itself; never follows a link.
void RemoveOwnTree(const std::string& path);

// Removes the listed entries of a moved source, children before parents, each only while it is
// still the entry that was copied; a folder that gained an entry stays. Returns whether all went.
bool RemoveMovedSource(const std::string& from, const std::vector<TreeEntry>& tree);

// Makes the names in `folder` durable (fsync of the folder).
bool SyncFolder(const std::string& folder);

// Reads the text of the link at `path`.
bool ReadLinkTarget(const std::string& path, std::string& target);

}  // namespace dorvalin::platform::detail
