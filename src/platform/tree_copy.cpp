// Copying a listed tree under a temporary name beside its target, like cp -a: contents,
// permission bits and times with full precision, links as links.

#include <errno.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/below.h"
#include "platform/entry_tree.h"
#include "platform/links.h"
#include "platform/fs_paths.h"

namespace dorvalin::platform::detail {

namespace {

constexpr size_t kChunk = 1 << 20;
constexpr char kTempMark[] = ".dorvalin-tmp-";

// ".name.dorvalin-tmp-XXXXXX" in the folder of `to`; a long name is shortened to fit.
std::string TempNameBeside(const std::string& to) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned counter = 0;
  unsigned char bytes[6];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
    const unsigned seed = unsigned(getpid()) * 2654435761u ^ unsigned(time(nullptr)) ^ ++counter;
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = (unsigned char)(seed >> (i * 5));
  }
  std::string suffix = kTempMark;
  for (unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
  const std::string name = NameOf(to).substr(0, kNameMax - 1 - suffix.size());
  return Join(FolderOf(to), "." + name + suffix);
}

// Copies the file at `from` into `out`, then gives it the source's bits and times.
bool CopyFileData(const std::string& from, int out, std::vector<char>& scratch, bool flush) {
  const OpenResult in = OpenFileForRead(from);
  if (!in.ok()) {
    errno = in.error;
    return false;
  }
  struct stat st;
  bool ok = fstat(in.fd, &st) == 0;
  const uint64_t size = ok ? uint64_t(st.st_size) : 0;
  // A sparse file's holes stay holes, as cp makes them.
  const bool sparse = ok && uint64_t(st.st_blocks) * 512 < size;
  for (uint64_t offset = 0; ok && offset < size; offset += scratch.size()) {
    const size_t length = size_t(std::min<uint64_t>(scratch.size(), size - offset));
    ok = sparse ? CopyDataOfRange(in.fd, out, offset, length, scratch.data())
                : CopyRange(in.fd, out, offset, length, scratch.data());
  }
  ok = ok && (!sparse || Truncate(out, size));
  const int error = errno;
  CloseFd(in.fd);
  errno = error;
  if (!ok || fchmod(out, st.st_mode & 07777) != 0) return false;
  const timespec times[2] = {st.st_atim, st.st_mtim};  // after the last write
  if (futimens(out, times) != 0) return false;
  return !flush || FlushFd(out);
}

// Makes one entry at `to`, leaving nothing behind when it fails (a folder is made empty).
bool CopyOne(const std::string& from, const TreeEntry& entry, const std::string& to,
             std::vector<char>& scratch, bool flush) {
  switch (entry.status.kind) {
    case EntryKind::Folder:
      return MakeFolder(to, 0700);  // its own bits once its content is in
    case EntryKind::Link:
      if (!MakeLink(entry.linkTarget, to)) return false;
      (void)SetTimes(to, entry.status.mtime, entry.status.atime);  // not every file system can
      return true;
    case EntryKind::File: {
      const OpenResult out = CreateNewFile(to, 0600);
      if (!out.ok()) {
        errno = out.error;
        return false;
      }
      const bool ok = CopyFileData(from, out.fd, scratch, flush);
      const int error = errno;
      CloseFd(out.fd);
      if (!ok) (void)RemoveOwnFile(to);
      errno = error;
      return ok;
    }
    default:
      errno = EINVAL;
      return false;
  }
}

// Folders get their bits and times last, deepest first, so that neither making their entries
// nor a read-only bit gets in the way.
bool StampFolders(const std::string& copy, const std::vector<TreeEntry>& tree) {
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    if (it->status.kind != EntryKind::Folder) continue;
    const std::string path = Join(copy, it->rel);
    if (!SetPermissions(path, it->status.mode) ||
        !SetTimes(path, it->status.mtime, it->status.atime)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int CopyFileToUnnamed(const std::string& from, const std::string& to) {
  const OpenResult out = OpenUnnamedBeside(to);
  if (!out.ok()) {
    errno = out.error;
    return -1;
  }
  std::vector<char> scratch(kChunk);
  if (CopyFileData(from, out.fd, scratch, true)) return out.fd;
  const int error = errno;
  CloseFd(out.fd);
  errno = error;
  return -1;
}

std::string CopyTreeToTemp(const std::string& from, const std::vector<TreeEntry>& tree,
                           const std::string& to) {
  if (tree.empty()) {
    errno = EINVAL;
    return "";
  }
  std::vector<char> scratch(kChunk);
  const bool singleFile = tree.size() == 1 && tree[0].status.kind == EntryKind::File;
  std::string temp;
  bool ok = false;
  for (int attempt = 0; attempt < 100 && !ok; ++attempt) {
    temp = TempNameBeside(to);
    ok = CopyOne(from, tree[0], temp, scratch, singleFile);
    if (!ok && errno != EEXIST) return "";
  }
  if (!ok) return "";
  for (size_t i = 1; ok && i < tree.size(); ++i) {
    ok = CopyOne(Join(from, tree[i].rel), tree[i], Join(temp, tree[i].rel), scratch, false);
  }
  // One syncfs makes a whole tree durable; a single file was flushed on its own.
  ok = ok && StampFolders(temp, tree) && (singleFile || SyncFileSystemOf(temp));
  if (ok) return temp;
  const int error = errno;
  RemoveOwnTree(temp);
  errno = error;
  return "";
}

}  // namespace dorvalin::platform::detail
