// Copy and move of whole entries. Neither ever replaces an existing entry: a copy is made under
// a temporary name beside its target (a single file without a name, where the file system
// allows, so that a kill leaves nothing behind) and put in place (RENAME_NOREPLACE, linkat) only
// when it is complete, so an entry at the target's name is always a whole copy. Neither creates
// the missing folders of the target: the shell wrappers of the engine do that first.

#include "platform/shell_ops.h"

#include <errno.h>

#include <vector>

#include "platform/entry_tree.h"
#include "platform/fs.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform {

namespace {

bool TargetFree(const std::string& target) {
  if (!StatEntry(target).Exists()) return true;
  errno = EEXIST;
  return false;
}

bool IsSingleFile(const std::vector<detail::TreeEntry>& tree) {
  return tree.size() == 1 && tree[0].status.kind == EntryKind::File;
}

// A single file is copied into an unnamed file that gets its name only when whole, so that a
// kill leaves nothing behind. Fails with EOPNOTSUPP where the file system has no unnamed files.
// For a move the source must still be as listed before the copy gets its name.
bool CopyFileUnnamed(const std::string& source, const std::vector<detail::TreeEntry>& tree,
                     const std::string& target, bool move) {
  const int fd = detail::CopyFileToUnnamed(source, target);
  if (fd < 0) return false;
  bool ok = !move || detail::SourceAsListed(source, tree);
  if (!ok) errno = EAGAIN;  // the source changed while it was copied
  ok = ok && LinkUnnamed(fd, target);
  const int error = errno;
  CloseFd(fd);
  errno = error;
  return ok;
}

// Copies under a temporary name, checks the copy against what was listed (for a move) and
// renames it into place.
bool CopyNamedAndPlace(const std::string& source, const std::vector<detail::TreeEntry>& tree,
                       const std::string& target, bool move) {
  const std::string temp = detail::CopyTreeToTemp(source, tree, target);
  if (temp.empty()) return false;
  if (move && !detail::CopyMatches(source, temp, tree)) {
    detail::RemoveOwnTree(temp);
    errno = EAGAIN;  // the source changed while it was copied
    return false;
  }
  if (RenameNoReplace(temp, target)) return true;
  const int error = errno;
  detail::RemoveOwnTree(temp);
  errno = error;
  return false;
}

bool CopyAndPlace(const std::string& source, const std::vector<detail::TreeEntry>& tree,
                  const std::string& target, bool move) {
  if (IsSingleFile(tree)) {
    if (CopyFileUnnamed(source, tree, target, move)) return true;
    if (errno != EOPNOTSUPP) return false;
  }
  return CopyNamedAndPlace(source, tree, target, move);
}

// Copies, checks the copy against what was listed, puts it in place, and only then removes the
// source, entry by entry (this is a move: every removed entry has its copy at the target).
bool MoveAcrossFileSystems(const std::string& source, const std::string& target) {
  std::vector<detail::TreeEntry> tree;
  if (!detail::ListEntryTree(source, tree)) return false;
  if (!CopyAndPlace(source, tree, target, true)) return false;
  if (!detail::SyncFolder(detail::FolderOf(target))) return false;  // keep the source
  return detail::RemoveMovedSource(source, tree);
}

}  // namespace

bool CopyEntry(const std::string& from, const std::string& to) {
  const std::string source = detail::EntryPath(from);
  const std::string target = detail::EntryPath(to);
  if (!TargetFree(target)) return false;
  std::vector<detail::TreeEntry> tree;
  if (!detail::ListEntryTree(source, tree)) return false;
  return CopyAndPlace(source, tree, target, false);
}

bool MoveEntry(const std::string& from, const std::string& to) {
  const std::string source = detail::EntryPath(from);
  const std::string target = detail::EntryPath(to);
  const FileStatus status = StatEntry(source);
  if (!status.Exists()) {
    errno = status.error;
    return false;
  }
  if (!TargetFree(target)) return false;
  if (RenameNoReplace(source, target)) return true;
  if (errno != EXDEV) return false;
  return MoveAcrossFileSystems(source, target);
}

}  // namespace dorvalin::platform
