#pragma once
// The folder scan: a folder, or a folder plus file pattern, becomes one flat ordered entry list,
// with the exclude text applied. This is the only place the exclude text is interpreted.

#include <string>
#include <vector>

namespace dorvalin {

// Full paths; a folder entry ends with the separator.
using EntryList = std::vector<std::string>;

// What the scan needs from its caller: one yield per folder, and a word for every folder it
// could not read (an unreadable folder is never taken for an empty one).
class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  virtual void Yield() {}
  virtual void FolderUnreadable(const std::string& folder, int error) { (void)folder; (void)error; }
  // Whether the run has been asked to stop; asked before and after every folder.
  virtual bool Stopped() const { return false; }
};

// Returns whether the exclude text turns recursion off: the whole text ".", "/" or "\", or a
// piece equal to "/nr" or "/norecurse" in any case.
bool HasNoRecursionMarker(const std::string& exclude);

// Scans `path` (a folder with or without its separator, or a folder plus a pattern holding `*`).
// Entries matching an exclude piece are left out (a folder with everything under it). Subfolders
// come before the files of their folder, each folder entry before its content. Symbolic links are
// entries and never followed; FIFOs, sockets and devices are not listed. When `list` is given the
// entries are appended to it and it is moved into the result. `recurse` is set to false when the
// exclude text carries a no-recursion marker. A stop (the observer's Stopped) ends the scan with
// an empty result. A folder the scan is already inside (its device and inode seen higher on the
// same branch, as through a bind mount of a folder below itself) is not entered: it is reported
// as a folder that cannot be read, so no path makes the scan loop.
EntryList ScanFolder(const std::string& path, const std::string& exclude, bool includeFiles,
                     EntryList* list, bool& recurse, ScanObserver& observer);

}  // namespace dorvalin
