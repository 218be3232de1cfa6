#pragma once
// lstat of the entries of one folder after another, relative to an O_PATH handle of their folder:
// one walk of the folder's path per folder instead of one per entry.

#include <string>

#include "platform/fs.h"

namespace dorvalin::platform {

class FolderCursor {
 public:
  FolderCursor() = default;
  FolderCursor(const FolderCursor&) = delete;
  FolderCursor& operator=(const FolderCursor&) = delete;
  ~FolderCursor() { Forget(); }
  // Tells what StatEntry(path) tells. The handle of the path's folder is kept for the next call.
  FileStatus Stat(const std::string& path);
  // Drops the handle: at the start of a run, so that a folder replaced since is looked at afresh.
  void Forget();

 private:
  int m_fd = -1;
  std::string m_folder;
};

}  // namespace dorvalin::platform
