// File handles for the block copier: opening without following links or blocking on FIFOs, and
// positioned reads and writes that never report bytes they did not move.

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/below.h"
#include "platform/fs.h"

namespace dorvalin::platform {

namespace {

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Keeps `fd` only when it is a regular file. O_NONBLOCK, there so that opening a FIFO cannot
// hang, changes nothing for a regular file's reads and writes, so it stays.
OpenResult KeepRegular(int fd) {
  OpenResult result;
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (error != 0) {
    close(fd);
    result.error = error;
    return result;
  }
  result.fd = fd;
  return result;
}

// Refuses, without opening it, an entry that lstat already shows is not a regular file: opening
// a device can have effects of its own. The check after opening closes the race.
bool NotRegularAlready(const EntryPlace& place, int& error) {
  struct stat st;
  if (fstatat(place.dirfd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISREG(st.st_mode)) return false;
  error = S_ISDIR(st.st_mode) ? EISDIR : S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
  return true;
}

OpenResult Refused(int error) {
  OpenResult result;
  result.error = error;
  return result;
}

OpenResult OpenAt(const EntryPlace& place, int flags, unsigned mode, bool lookFirst) {
  if (!place.ok()) return Refused(place.error);
  OpenResult refused;
  if (lookFirst && NotRegularAlready(place, refused.error)) return refused;
  return KeepRegular(openat(place.dirfd(), place.name.c_str(), flags | kOpenFlags, mode));
}

}  // namespace

OpenResult OpenForReadAt(const EntryPlace& place) { return OpenAt(place, O_RDONLY, 0, true); }

OpenResult OpenKnownForReadAt(const EntryPlace& place) {
  return OpenAt(place, O_RDONLY, 0, false);
}

OpenResult OpenForWriteAt(const EntryPlace& place) {
  // With O_NOFOLLOW, O_CREAT does not create the file a dangling link points to.
  return OpenAt(place, O_RDWR | O_CREAT, 0600, true);
}

OpenResult CreateNewAt(const EntryPlace& place, unsigned mode) {
  return OpenAt(place, O_RDWR | O_CREAT | O_EXCL, mode & 07777, false);
}

OpenResult OpenFileForRead(const std::string& path) { return OpenForReadAt(PlaceOf(path)); }

OpenResult OpenKnownFileForRead(const std::string& path) {
  return OpenKnownForReadAt(PlaceOf(path));
}

OpenResult OpenFileForWrite(const std::string& path) { return OpenForWriteAt(PlaceOf(path)); }

OpenResult CreateNewFile(const std::string& path, unsigned mode) {
  return CreateNewAt(PlaceOf(path), mode);
}

void CloseFd(int fd) {
  if (fd >= 0) close(fd);  // no retry on EINTR: on Linux the descriptor is gone either way
}

int64_t ReadAt(int fd, void* buffer, size_t length, uint64_t offset) {
  char* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = pread(fd, out + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;  // end of the file
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool WriteAt(int fd, const void* buffer, size_t length, uint64_t offset) {
  const char* in = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = pwrite(fd, in + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* buffer, size_t length) {
  const char* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < length) {
    ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool Truncate(int fd, uint64_t length) {
  while (ftruncate(fd, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool FlushFd(int fd) {
  while (fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

namespace {

// Copies by read and write through `scratch` (which holds `length` bytes), or through a buffer
// of our own when none was given.
bool CopyByReadWrite(int in, int out, uint64_t offset, size_t length, void* scratch) {
  std::vector<char> own;
  size_t chunk = length;
  if (!scratch) {
    chunk = std::min<size_t>(length, 1 << 20);
    own.resize(std::max<size_t>(chunk, 1));
    scratch = own.data();
  }
  size_t done = 0;
  while (done < length) {
    const size_t want = std::min(chunk, length - done);
    const int64_t got = ReadAt(in, scratch, want, offset + done);
    if (got <= 0) return false;  // an error, or the source is shorter than asked
    if (!WriteAt(out, scratch, static_cast<size_t>(got), offset + done)) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool CopyDataOfRange(int in, int out, uint64_t offset, size_t length, void* scratch) {
  const uint64_t end = offset + length;
  uint64_t at = offset;
  while (at < end) {
    const off_t data = lseek(in, off_t(at), SEEK_DATA);
    if (data < 0) {
      if (errno == ENXIO) return true;  // nothing but a hole up to the end of the file
      return CopyRange(in, out, at, size_t(end - at), scratch);  // no hole search here
    }
    if (uint64_t(data) >= end) return true;
    const off_t hole = lseek(in, data, SEEK_HOLE);
    const uint64_t stop = hole < 0 ? end : std::min<uint64_t>(uint64_t(hole), end);
    if (!CopyRange(in, out, uint64_t(data), size_t(stop - uint64_t(data)), scratch)) return false;
    at = stop;
  }
  return true;
}

bool CopyRange(int in, int out, uint64_t offset, size_t length, void* scratch) {
  size_t done = 0;
  while (done < length) {
    loff_t inOffset = static_cast<loff_t>(offset + done);
    loff_t outOffset = inOffset;
    const ssize_t n = copy_file_range(in, &inOffset, out, &outOffset, length - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Not between these two file systems, or not on this one: copy by hand.
      if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
          errno == ENOTSUP) {
        return CopyByReadWrite(in, out, offset + done, length - done, scratch);
      }
      return false;
    }
    if (n == 0) return false;  // the source ended early
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace dorvalin::platform
