#pragma once
// Nothing is written, stamped or deleted through a symbolic link found below a root: a path
// whose folders between the root and its last name include a link is refused. Files of one folder
// come one after another, so the last folder found safe is remembered.

#include <string>

namespace dorvalin {

class LinkGuard {
 public:
  // Returns whether no existing folder of `path` below `root` is a link (or anything but a
  // folder). Missing folders are safe: they will be created as real folders. A path outside
  // `root` is not checked.
  bool FolderIsSafe(const std::string& root, const std::string& path);
  void Forget() { m_lastSafe.clear(); }

 private:
  std::string m_lastSafe;
};

}  // namespace dorvalin
