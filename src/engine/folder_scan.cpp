#include "engine/folder_scan.h"

#include <errno.h>

#include <utility>

#include "core/job_model.h"
#include "core/path_helpers.h"
#include "core/text_helpers.h"
#include "platform/fs.h"

namespace dorvalin {
namespace {

using platform::EntryKind;

bool IsMarkerPiece(const std::string& piece) {
  return EqualsIgnoreCase(piece, "/nr") || EqualsIgnoreCase(piece, "/norecurse");
}

bool IsWholeTextMarker(const std::string& exclude) {
  return exclude == "." || exclude == "/" || exclude == "\\";
}

// What stays the same for every folder of one scan, so that each level of the recursion keeps
// only its own two lists on the stack.
struct ScanContext {
  std::vector<std::string> pieces;  // the exclude pieces that can match a path
  std::string exclude;              // the whole text, also matched against folder entries
  bool patternMode = false;
  std::string filePattern;
  bool includeFiles = true;
  bool recurse = true;
  ScanObserver* observer = nullptr;
  std::vector<platform::DirEntry> names;  // reused: one folder is listed at a time
  bool stopped = false;
  std::string diskRoot;  // the scanned folder when it is the top folder of a mounted disk
  // Device and inode of each folder on the current branch, the scanned folder first.
  std::vector<std::pair<uint64_t, uint64_t>> branch;
};

// Whether `folder` is one the scan is already inside (a bind mount of a folder below itself):
// listing it would never end. Otherwise it joins the branch.
bool EntersItself(ScanContext& context, const std::string& folder) {
  const platform::FileStatus st = platform::StatFollow(folder);
  if (st.kind != EntryKind::Folder) return false;
  const std::pair<uint64_t, uint64_t> id(st.device, st.inode);
  for (const auto& seen : context.branch)
    if (seen == id) return true;
  context.branch.push_back(id);
  return false;
}

// The folders a file system keeps at its top for itself: the trashes of its users and what
// fsck found. They are the disk's, not the pair's.
bool IsDiskOwnFolder(const std::string& name) {
  if (name == ".Trash" || name == "lost+found") return true;
  const std::string prefix = ".Trash-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

bool Excluded(const ScanContext& context, const std::string& path) {
  for (const std::string& piece : context.pieces)
    if (MatchPattern(path, piece)) return true;
  return false;
}

// Whether a folder entry F is listed itself (its content is listed either way).
bool ListFolderEntry(const ScanContext& context, const std::string& folderEntry) {
  if (MatchPattern(folderEntry, context.exclude)) return false;
  return !context.patternMode || MatchPattern(folderEntry, context.filePattern);
}

// Appends the entries of `folder` (ending with the separator) to `out`: each subfolder's entry,
// then everything under it, and after all subfolders the folder's own files.
void ScanLevel(ScanContext& context, const std::string& folder, EntryList& out) {
  if (context.observer->Stopped()) {
    context.stopped = true;
    return;
  }
  const size_t depth = context.branch.size();
  if (EntersItself(context, folder)) {
    // Said like a folder that cannot be read, so nothing below its counterpart is judged.
    context.observer->FolderUnreadable(folder, ELOOP);
    return;
  }
  std::vector<std::string> files;
  std::vector<std::string> folders;
  int error = 0;
  context.names.clear();
  const bool complete = platform::ListFolder(folder, context.names, error);
  // Only an absent folder is an empty one; anything else is said, and what was read is used.
  if (!complete && error != ENOENT && error != ENOTDIR)
    context.observer->FolderUnreadable(folder, error);
  const bool diskRoot = !context.diskRoot.empty() && folder == context.diskRoot;
  for (platform::DirEntry& entry : context.names) {
    const bool isFolder = entry.kind == EntryKind::Folder;
    if (diskRoot && isFolder && IsDiskOwnFolder(entry.name)) continue;
    if (!isFolder && entry.kind != EntryKind::File && entry.kind != EntryKind::Link) continue;
    if (!isFolder && !context.includeFiles) continue;
    if (!isFolder && context.patternMode && !MatchPattern(entry.name, context.filePattern))
      continue;
    std::string path;
    path.reserve(folder.size() + entry.name.size() + 1);
    path.append(folder).append(entry.name);
    if (isFolder) path += kSep;
    if (Excluded(context, path)) continue;
    // Names of one listing are unique, so a folder cannot come twice.
    (isFolder ? folders : files).push_back(std::move(path));
  }
  if (context.observer->Stopped()) {
    context.stopped = true;
    return;
  }
  for (std::string& sub : folders) {
    if (ListFolderEntry(context, sub)) out.push_back(sub);
    if (context.recurse) {
      ScanLevel(context, sub, out);
      if (context.stopped || context.observer->Stopped()) {
        context.stopped = true;
        return;
      }
    }
  }
  for (std::string& file : files) out.push_back(std::move(file));
  context.branch.resize(depth);
  context.observer->Yield();
}

}  // namespace

bool HasNoRecursionMarker(const std::string& exclude) {
  if (IsWholeTextMarker(exclude)) return true;
  for (const std::string& piece : SplitText(exclude, ";", Compare::Exact))
    if (IsMarkerPiece(piece)) return true;
  return false;
}

EntryList ScanFolder(const std::string& path, const std::string& exclude, bool includeFiles,
                     EntryList* list, bool& recurse, ScanObserver& observer) {
  if (observer.Stopped()) return EntryList();
  if (HasNoRecursionMarker(exclude)) recurse = false;

  ScanContext context;
  context.exclude = exclude;
  context.includeFiles = includeFiles;
  context.recurse = recurse;
  context.observer = &observer;
  for (std::string& piece : SplitText(exclude, ";", Compare::Exact)) {
    // Markers and the empty piece never match a path.
    if (piece.empty() || IsMarkerPiece(piece) || IsWholeTextMarker(piece)) continue;
    context.pieces.push_back(std::move(piece));
  }
  context.patternMode = path.find('*') != std::string::npos;
  std::string folder;
  if (context.patternMode) {
    folder = GetParentPath(path);
    context.filePattern = GetFileName(path);
  } else {
    folder = AddBackslash(path);
  }

  if (!folder.empty() && platform::IsMountRoot(folder)) context.diskRoot = folder;

  EntryList fresh;
  EntryList& out = list ? *list : fresh;
  const size_t given = out.size();
  // An empty path would mean the root of the whole file system; nothing is scanned for it.
  if (!path.empty() && !folder.empty()) ScanLevel(context, folder, out);
  if (context.stopped || context.observer->Stopped()) {
    // The caller's list keeps what it had; the result of a stopped scan is empty.
    out.resize(given);
    return EntryList();
  }
  EntryList result = std::move(out);
  out.clear();
  return result;
}

}  // namespace dorvalin
