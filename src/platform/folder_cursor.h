#pragma once
// lstat of the entries of one folder after another. Their folder is reached once and kept open
// by the held roots (below.h), so this is StatEntry now; kept for the callers that hold one.

#include <string>

#include "platform/fs.h"

namespace dorvalin::platform {

class FolderCursor {
 public:
  FolderCursor() = default;
  FolderCursor(const FolderCursor&) = delete;
  FolderCursor& operator=(const FolderCursor&) = delete;
  ~FolderCursor() = default;
  // Tells what StatEntry(path) tells. The handle of the path's folder is kept for the next call.
  FileStatus Stat(const std::string& path);
  // Drops the handle: at the start of a run, so that a folder replaced since is looked at afresh.
  void Forget();
};

}  // namespace dorvalin::platform
