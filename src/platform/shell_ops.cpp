// Copy and move of whole entries. Neither ever replaces an existing entry: a copy is made under
// a temporary name beside its target and renamed into place (RENAME_NOREPLACE) only when it is
// complete, so an entry at the target's name is always a whole copy. Neither creates the
// missing folders of the target: the shell wrappers of the engine do that first.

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

// Copies, checks the copy against what was listed, puts it in place, and only then removes the
// source, entry by entry (this is a move: every removed entry has its copy at the target).
bool MoveAcrossFileSystems(const std::string& source, const std::string& target) {
  std::vector<detail::TreeEntry> tree;
  if (!detail::ListEntryTree(source, tree)) return false;
  const std::string temp = detail::CopyTreeToTemp(source, tree, target);
  if (temp.empty()) return false;
  if (!detail::CopyMatches(source, temp, tree)) {
    detail::RemoveOwnTree(temp);
    errno = EAGAIN;  // the source changed while it was copied
    return false;
  }
  if (!RenameNoReplace(temp, target)) {
    const int error = errno;
    detail::RemoveOwnTree(temp);
    errno = error;
    return false;
  }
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
  const std::string temp = detail::CopyTreeToTemp(source, tree, target);
  if (temp.empty()) return false;
  if (RenameNoReplace(temp, target)) return true;
  const int error = errno;
  detail::RemoveOwnTree(temp);
  errno = error;
  return false;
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
