#pragma once
// The Linux file system as the rest of Dorvalin needs it. Paths are byte strings exactly as the
// file system gives them; nothing here follows a symbolic link unless its name says so.

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dorvalin::platform {

// The path separator; a folder path ends with it.
constexpr char kSep = '/';
// The longest name (one path component) the file systems take, in bytes.
constexpr size_t kNameMax = 255;

enum class EntryKind {
  Missing,  // ENOENT or ENOTDIR: there is nothing at the path
  Error,    // the path could not be examined (EACCES, ENAMETOOLONG, ELOOP, ...)
  File,     // a regular file
  Folder,
  Link,     // a symbolic link (only from StatEntry)
  Special,  // FIFO, socket, device
};

// What one lstat (or stat) tells about a path.
struct FileStatus {
  EntryKind kind = EntryKind::Missing;
  int error = 0;          // errno when kind is Missing or Error
  uint64_t size = 0;      // exact, 64-bit
  int64_t mtimeSec = 0;   // modification time, whole seconds since the epoch (UTC)
  timespec mtime{};       // full precision, for stamping a copy
  timespec atime{};
  timespec ctime{};       // status change: every write, rename or new stamp moves it
  unsigned mode = 0;      // permission bits (07777)
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t allocated = 0;  // bytes the file system has given the entry (st_blocks)
  uint64_t links = 1;     // names the inode has (hard links)

  // Returns whether something (a file, folder, link, special file) is at the path.
  bool Exists() const { return kind != EntryKind::Missing && kind != EntryKind::Error; }
  // Returns whether the owner's write bit is clear.
  bool ReadOnly() const { return (mode & 0200) == 0; }
};

// Returns whether two time stamps are equal to the nanosecond.
inline bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// lstat: never follows a link. A trailing separator is ignored, so "dir/" is the folder "dir".
FileStatus StatEntry(const std::string& path);
// stat: follows links; for the roots the user names.
FileStatus StatFollow(const std::string& path);
// What a stat call's result, or its errno, tells.
FileStatus StatFromStat(const struct stat& st);
FileStatus StatFromError(int error);
// fstat of an open file.
FileStatus StatOpen(int fd);

// Creates every missing folder named before the last separator of `path` (the part after it is a
// file name and is not created). Returns whether that folder exists afterwards (following links
// for the parts above the last one, like mkdir -p). `made`, when given, gets the folders this
// call made, the outermost first.
bool MakeSureDirectoryPathExists(const std::string& path,
                                 std::vector<std::string>* made = nullptr);

// Gives `path` the modification and access times of `source`, with full precision, without
// following a link at `path`.
bool SetTimes(const std::string& path, const timespec& mtime, const timespec& atime);

// Sets the permission bits of `path`; a link is left alone (links have no bits of their own).
bool SetPermissions(const std::string& path, unsigned mode);

// One name read from a folder.
struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::File;  // File, Folder, Link or Special
};

// Lists the names in `folder` (without "." and ".."), in the order the file system returns them.
// Uses d_type, with an lstat only where the file system does not tell. Returns false (with errno in
// `error`) when the folder cannot be opened or read; `entries` then holds what was read.
bool ListFolder(const std::string& folder, std::vector<DirEntry>& entries, int& error);

// File handles for the block copier. Opens never follow a link and never block on a FIFO; a
// handle is only returned for a regular file.
struct OpenResult {
  int fd = -1;
  int error = 0;
  bool ok() const { return fd >= 0; }
};
OpenResult OpenFileForRead(const std::string& path);
// The same for a path an lstat has just shown to be a regular file: it skips that lstat (the
// check after opening still refuses anything else).
OpenResult OpenKnownFileForRead(const std::string& path);
// Opens for reading and writing, creating the file (mode 0600 until stamped) when it is missing.
OpenResult OpenFileForWrite(const std::string& path);
// Creates a new file that must not exist yet (O_EXCL).
OpenResult CreateNewFile(const std::string& path, unsigned mode);
// Opens a new file without a name in the folder of `path` (O_TMPFILE, mode 0600): it gets a
// name only through LinkUnnamed, so a process killed while writing it leaves nothing behind.
// Fails with EOPNOTSUPP where the file system (or a missing /proc) does not allow it.
OpenResult OpenUnnamedBeside(const std::string& path);
// Gives the unnamed file `fd` the name `path`, never replacing an entry there (EEXIST).
bool LinkUnnamed(int fd, const std::string& path);
// Sets the permission bits, or the modification and access times, of an open file.
bool SetPermissionsFd(int fd, unsigned mode);
bool SetTimesFd(int fd, const timespec& mtime, const timespec& atime);
void CloseFd(int fd);
// Reads up to `length` bytes at `offset`, retrying short reads until the length or the end of the
// file; returns the bytes read, or -1 on an error.
int64_t ReadAt(int fd, void* buffer, size_t length, uint64_t offset);
// Writes all `length` bytes at `offset`; returns false on any error (ENOSPC included).
bool WriteAt(int fd, const void* buffer, size_t length, uint64_t offset);
// Writes all `length` bytes at the descriptor's position (appending for O_APPEND), retrying
// short writes; returns false on any error.
bool WriteAll(int fd, const void* buffer, size_t length);
bool Truncate(int fd, uint64_t length);
bool FlushFd(int fd);
// Copies `length` bytes from `in` at `offset` to `out` at the same offset inside the kernel
// (copy_file_range), falling back to read and write; returns false unless all were copied.
// The fallback reads into `scratch`, which holds at least `length` bytes (null: its own buffer).
bool CopyRange(int in, int out, uint64_t offset, size_t length, void* scratch);
// The same for a new file: only the parts of the range that hold data in `in` (SEEK_DATA,
// SEEK_HOLE) are copied, so the holes of a sparse file stay holes in `out`, which the caller
// gives its length (Truncate) once every range is copied.
bool CopyDataOfRange(int in, int out, uint64_t offset, size_t length, void* scratch);
// Whether the file of `status` has holes: fewer bytes allocated than its length.
inline bool IsSparse(const FileStatus& status) { return status.allocated < status.size; }

// Removes a file or link permanently. Only for Dorvalin's own partial files, never for user data.
bool RemoveOwnFile(const std::string& path);

// Renames without ever replacing an existing entry (RENAME_NOREPLACE).
bool RenameNoReplace(const std::string& from, const std::string& to);

// Makes everything written to the file system holding `path` durable (syncfs).
bool SyncFileSystemOf(const std::string& path);

// Returns whether the folder `path` (following a link) is the top folder of a mounted file system.
[[nodiscard]] bool IsMountRoot(const std::string& path);

// Returns the device of the file system holding `path` (following links), or 0.
uint64_t DeviceOf(const std::string& path);

}  // namespace dorvalin::platform
