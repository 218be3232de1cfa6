// Listing, checking and removing whole trees for CopyEntry and MoveEntry.

#include "platform/entry_tree.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/below.h"
#include "platform/fs_paths.h"
#include "platform/links.h"

namespace dorvalin::platform::detail {

namespace {

bool AddEntry(const std::string& root, const std::string& rel, std::vector<TreeEntry>& tree) {
  TreeEntry entry;
  entry.rel = rel;
  const std::string path = Join(root, rel);
  entry.status = StatEntry(path);
  switch (entry.status.kind) {
    case EntryKind::Missing:
    case EntryKind::Error:
      errno = entry.status.error;
      return false;
    case EntryKind::Special:
      errno = EINVAL;  // FIFOs, sockets and devices are not copied
      return false;
    case EntryKind::Link:
      if (!ReadLinkTarget(path, entry.linkTarget)) return false;
      break;
    case EntryKind::File:
    case EntryKind::Folder:
      break;
  }
  const bool folder = entry.status.kind == EntryKind::Folder;
  tree.push_back(std::move(entry));
  if (!folder) return true;
  std::vector<DirEntry> names;
  int error = 0;
  if (!ListFolder(path, names, error)) {
    errno = error;
    return false;
  }
  for (const DirEntry& name : names) {
    if (!AddEntry(root, rel.empty() ? name.name : rel + kSep + name.name, tree)) return false;
  }
  return true;
}

}  // namespace

bool ReadLinkTarget(const std::string& path, std::string& target) {
  return ReadLinkText(path, target);
}

bool ListEntryTree(const std::string& root, std::vector<TreeEntry>& tree) {
  tree.clear();
  return AddEntry(root, "", tree);
}

bool SourceAsListed(const std::string& from, const std::vector<TreeEntry>& tree) {
  for (const TreeEntry& entry : tree) {
    const FileStatus& listed = entry.status;
    const FileStatus source = StatEntry(Join(from, entry.rel));
    // A folder's time changes when an entry is added to or removed from it.
    if (source.kind != listed.kind || source.inode != listed.inode ||
        source.size != listed.size || !SameTime(source.mtime, listed.mtime)) {
      return false;
    }
  }
  return true;
}

bool CopyMatches(const std::string& from, const std::string& copy,
                 const std::vector<TreeEntry>& tree) {
  if (!SourceAsListed(from, tree)) return false;
  for (const TreeEntry& entry : tree) {
    const FileStatus& listed = entry.status;
    const std::string copyPath = Join(copy, entry.rel);
    const FileStatus copied = StatEntry(copyPath);
    if (copied.kind != listed.kind) return false;
    if (listed.kind == EntryKind::File && copied.size != listed.size) return false;
    std::string target;
    if (listed.kind == EntryKind::Link &&
        (!ReadLinkTarget(copyPath, target) || target != entry.linkTarget)) {
      return false;
    }
  }
  return true;
}

void RemoveOwnTree(const std::string& path) {
  const FileStatus status = StatEntry(path);
  if (status.kind != EntryKind::Folder) {
    if (status.Exists()) (void)RemoveOwnFile(path);
    return;
  }
  (void)SetPermissions(path, 0700);  // our own copy may already carry a read-only source's bits
  std::vector<DirEntry> names;
  int error = 0;
  ListFolder(path, names, error);
  for (const DirEntry& name : names) RemoveOwnTree(Join(path, name.name));
  (void)RemoveOwnFolder(path);
}

bool RemoveMovedSource(const std::string& from, const std::vector<TreeEntry>& tree) {
  bool all = true;
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    const std::string path = Join(from, it->rel);
    const FileStatus now = StatEntry(path);
    if (it->status.kind == EntryKind::Folder) {
      all = (now.kind == EntryKind::Folder && RemoveOwnFolder(path)) && all;
      continue;
    }
    const bool unchanged = now.kind == it->status.kind && now.inode == it->status.inode &&
                           now.size == it->status.size &&
                           SameTime(now.mtime, it->status.mtime);
    all = (unchanged && RemoveOwnFile(path)) && all;
  }
  return all;
}

bool SyncFolder(const std::string& folder) {
  int error = 0;
  const HeldFolder held = OpenFolder(folder, error);
  const int fd = held ? ReopenFolder(held) : -1;
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace dorvalin::platform::detail
