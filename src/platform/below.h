#pragma once
// Entries below the roots of a run, reached through a handle of the folder that holds them. A
// root is resolved once (it may be a link the user made, such as ~/Backup -> /mnt/disk) and held
// open; every folder below it is opened from there one name at a time without following any
// link (openat2 RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH, else a walk of O_NOFOLLOW opens), and the
// entry itself is then acted on by its own name. A folder that became a link on the way fails
// with ELOOP, one that is gone with ENOENT, so nothing is ever written, stamped, created, renamed
// or trashed outside the trees however they change during a run.
//
// The path functions of fs.h, links.h and shell_ops.h go through this for every path below a
// held root and keep acting by path elsewhere (settings, logs, a test's own files).

#include <memory>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace dorvalin::platform {

struct TrashedAs;

// A folder held open with O_PATH: it reads nothing, but names below it are looked up in it,
// wherever it is moved meanwhile.
class FolderHandle {
 public:
  explicit FolderHandle(int fd) : m_fd(fd) {}
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  ~FolderHandle();
  int fd() const { return m_fd; }

 private:
  int m_fd;
};
using HeldFolder = std::shared_ptr<const FolderHandle>;

// Where an entry is: the folder that holds it and its own name.
struct EntryPlace {
  HeldFolder folder;  // null for a path outside the held roots: `name` is then the whole path
  std::string name;
  int error = 0;      // why the folder could not be reached (ELOOP: a link on the way)
  bool ok() const { return error == 0; }
  // The descriptor for the *at calls: the folder, or AT_FDCWD.
  int dirfd() const;
};

// The roots of one run, held until Release or destruction. Paths below them (the root's path
// string, with or without its trailing separator, then at least one name) are reached through
// the held root. A root that does not exist yet is held when it is first reached.
class HeldRoots {
 public:
  HeldRoots() = default;
  HeldRoots(const HeldRoots&) = delete;
  HeldRoots& operator=(const HeldRoots&) = delete;
  ~HeldRoots() { Release(); }
  void Hold(const std::vector<std::string>& roots);
  void Release();

 private:
  std::vector<std::shared_ptr<struct HeldRoot>> m_roots;
};

// The place of the entry at `path` (a trailing separator is ignored). Below a held root the
// folder is reached without links; `error` is set when it cannot be.
[[nodiscard]] EntryPlace PlaceOf(const std::string& path);
// The folder at `path` itself, held: below a root reached without links, a root as held,
// elsewhere opened by its path as opendir would. Null with `error` set.
[[nodiscard]] HeldFolder OpenFolder(const std::string& path, int& error);
// The same relative to a folder already held.
[[nodiscard]] HeldFolder OpenFolderIn(const HeldFolder& folder, const std::string& name,
                                      int& error);
// The place of `name` in a held folder.
[[nodiscard]] EntryPlace PlaceIn(const HeldFolder& folder, const std::string& name);
// Forgets the folders this thread keeps open between calls; done after every rename or removal
// of ours, and when roots are held or released.
void ForgetOpenFolders();

// The operations on an entry's place. Each returns false (or a failed result) with errno set,
// and fails at once with the place's error.
[[nodiscard]] FileStatus StatAt(const EntryPlace& place, bool follow = false);
[[nodiscard]] OpenResult OpenForReadAt(const EntryPlace& place);
[[nodiscard]] OpenResult OpenKnownForReadAt(const EntryPlace& place);
[[nodiscard]] OpenResult OpenForWriteAt(const EntryPlace& place);
[[nodiscard]] OpenResult CreateNewAt(const EntryPlace& place, unsigned mode);
// An unnamed new file (O_TMPFILE, mode 0600) in a held folder; EOPNOTSUPP where not possible.
[[nodiscard]] OpenResult OpenUnnamedIn(const EntryPlace& beside);
[[nodiscard]] bool LinkUnnamedAt(int fd, const EntryPlace& place);
[[nodiscard]] bool SetTimesAt(const EntryPlace& place, const timespec& mtime,
                              const timespec& atime);
[[nodiscard]] bool SetPermissionsAt(const EntryPlace& place, unsigned mode);
[[nodiscard]] bool MakeFolderAt(const EntryPlace& place, unsigned mode);
[[nodiscard]] bool RenameAt(const EntryPlace& from, const EntryPlace& to);  // RENAME_NOREPLACE
[[nodiscard]] bool RemoveOwnFileAt(const EntryPlace& place);
[[nodiscard]] bool RemoveOwnFolderAt(const EntryPlace& place);
[[nodiscard]] bool ReadLinkAt(const EntryPlace& place, std::string& text);
[[nodiscard]] bool MakeLinkAt(const std::string& text, const EntryPlace& place);
// Moves the entry to the freedesktop.org trash (shell_ops.h's MoveToTrash); `shown` is its
// path as the caller names it, for the .trashinfo when the kernel cannot tell the folder's.
[[nodiscard]] bool TrashAt(const EntryPlace& place, const std::string& shown,
                           TrashedAs* where = nullptr);
// Lists a held folder (see ListFolder).
[[nodiscard]] bool ListFolderIn(const HeldFolder& folder, std::vector<DirEntry>& entries,
                                int& error);
// The folder at `path` opened for reading (to list it), reached as OpenFolder reaches it; -1
// with `error` set.
[[nodiscard]] int OpenFolderToRead(const std::string& path, int& error);
// The held folder opened for reading (to list it, or to flush its names); -1 with errno set.
[[nodiscard]] int ReopenFolder(const HeldFolder& folder);
// The path the kernel gives the held folder now (from /proc), or "" when it has none.
std::string PathOfFolder(const HeldFolder& folder);

// Removes a folder Dorvalin made itself and has just emptied (rmdir).
[[nodiscard]] bool RemoveOwnFolder(const std::string& path);
// Makes one folder (mkdir, never following a link at its name).
[[nodiscard]] bool MakeFolder(const std::string& path, unsigned mode);

namespace detail {
// Reaches folders by the walk of O_NOFOLLOW opens, as on kernels without openat2 (for tests).
void UseWalkOnly(bool on);
}  // namespace detail

}  // namespace dorvalin::platform
