// The file access layer: existence and sizes from lstat, and 1-based positioned block I/O over
// the platform's handles. WriteBlock does not flush: the copier flushes a changed block with
// platform::FlushFd before it reads the next one, where it knows that a flush is due.

#include "transfer/file_access.h"

#include "platform/fs.h"

namespace dorvalin {

bool FileExists(const std::string& path) {
  return !path.empty() && platform::StatEntry(path).Exists();
}

uint64_t FileSize(const std::string& path, bool extended) {
  (void)extended;  // a 32-bit size would cut files of 4 GiB and more short
  const platform::FileStatus status = platform::StatEntry(path);
  if (!status.Exists() || status.kind == platform::EntryKind::Folder) return 0;
  return status.size;
}

namespace {
FileHandle Wrap(const platform::OpenResult& opened) {
  FileHandle handle;
  handle.fd = opened.fd;
  return handle;
}
}  // namespace

FileHandle OpenForRead(const std::string& path) { return Wrap(platform::OpenFileForRead(path)); }

FileHandle OpenKnownForRead(const std::string& path) {
  return Wrap(platform::OpenKnownFileForRead(path));
}

FileHandle OpenForWrite(const std::string& path) {
  return Wrap(platform::OpenFileForWrite(path));
}

void CloseFile(FileHandle& handle) {
  platform::CloseFd(handle.fd);
  handle = FileHandle();
}

int64_t ReadBlock(FileHandle& handle, std::vector<char>& buffer, int64_t position) {
  if (!handle.IsOpen()) return -1;
  const uint64_t offset = position >= 1 ? uint64_t(position - 1) : handle.ReadPosition;
  const int64_t got = platform::ReadAt(handle.fd, buffer.data(), buffer.size(), offset);
  if (got < 0) return -1;
  handle.ReadPosition = offset + uint64_t(got);
  return got;
}

bool WriteBlock(FileHandle& handle, const char* data, size_t length, int64_t position) {
  // A write always names its place: continuing where a read stopped would put a changed block
  // after the old one instead of over it.
  if (!handle.IsOpen() || position < 1) return false;
  const uint64_t offset = uint64_t(position - 1);
  if (!platform::WriteAt(handle.fd, data, length, offset)) return false;
  handle.WritePosition = offset + length;
  return true;
}

}  // namespace dorvalin
