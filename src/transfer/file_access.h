#pragma once
// The file access layer under the copier and the engine: existence, sizes, and positioned block
// reads and writes at 1-based 64-bit positions. Every call says whether it worked and how many
// bytes it moved, so the copier can never write bytes it did not read.

#include <cstdint>
#include <string>
#include <vector>

namespace dorvalin {

// True when something is at `path` (a folder, a dangling link too); false for "".
bool FileExists(const std::string& path);
// The exact size from lstat; 0 when it cannot be had. `extended` is kept for the stored setting
// and changes nothing here: sizes are always 64-bit.
uint64_t FileSize(const std::string& path, bool extended = true);

// An open file of the copier. Position 0 or less means "where the previous read stopped".
struct FileHandle {
  int fd = -1;
  uint64_t ReadPosition = 0;   // 0-based offset just after the last block read
  uint64_t WritePosition = 0;  // 0-based offset just after the last block written
  bool IsOpen() const { return fd >= 0; }
};

FileHandle OpenForRead(const std::string& path);
// OpenForRead of a path that an lstat has just shown to be a regular file.
FileHandle OpenKnownForRead(const std::string& path);
FileHandle OpenForWrite(const std::string& path);
void CloseFile(FileHandle& handle);

// Reads up to buffer.size() bytes at `position` (1-based; <= 0 continues after the last read).
// Returns the bytes read (fewer at the end of the file), or -1 on an error.
int64_t ReadBlock(FileHandle& handle, std::vector<char>& buffer, int64_t position);
// Writes `length` bytes of `data` at `position` (1-based), whatever was read before on the
// handle. Returns false unless every byte was written.
bool WriteBlock(FileHandle& handle, const char* data, size_t length, int64_t position);

}  // namespace dorvalin
