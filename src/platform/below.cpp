// The held roots of the runs and the walk from a root to the folder of an entry.

#include "platform/below.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "platform/fs_paths.h"

namespace dorvalin::platform {

constexpr int kPathFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

struct HeldRoot {
  std::string entry;   // the root's path without trailing separators
  std::string prefix;  // the same with one separator
  uint64_t id = 0;
  std::mutex openMutex;
  HeldFolder folder;   // null until the root could be opened; set once
  std::atomic<bool> opened{false};
};

namespace {

std::shared_mutex g_rootsMutex;
std::vector<std::shared_ptr<HeldRoot>> g_roots;
std::atomic<uint64_t> g_nextId{1};
std::atomic<uint64_t> g_generation{1};
std::atomic<uint64_t> g_rootsGeneration{1};

// This thread's copy of the held roots, taken again when roots are held or released: looking a
// path up then takes no lock.
struct ThreadRoots {
  uint64_t generation = 0;
  std::vector<std::shared_ptr<HeldRoot>> roots;
};
thread_local ThreadRoots t_roots;

const std::vector<std::shared_ptr<HeldRoot>>& Roots() {
  const uint64_t now = g_rootsGeneration.load(std::memory_order_acquire);
  if (t_roots.generation != now) {
    std::shared_lock<std::shared_mutex> lock(g_rootsMutex);
    t_roots.roots = g_roots;
    t_roots.generation = now;
  }
  return t_roots.roots;
}

// The last folder reached below each root by this thread: files of one folder come one after
// another. Dropped after every rename or removal of ours, which could have moved it.
struct CachedFolder {
  uint64_t rootId = 0;
  std::string rel;
  HeldFolder folder;
};
struct ThreadCache {
  uint64_t generation = 0;
  std::vector<CachedFolder> folders;
};
thread_local ThreadCache t_cache;

ThreadCache& Cache() {
  const uint64_t now = g_generation.load(std::memory_order_acquire);
  if (t_cache.generation != now) {
    t_cache.folders.clear();
    t_cache.generation = now;
  }
  return t_cache;
}

HeldFolder Wrap(int fd) { return fd >= 0 ? std::make_shared<FolderHandle>(fd) : nullptr; }

// The root, opened (following a link the user named) the first time it is reached.
const HeldFolder& RootFolder(HeldRoot& root, int& error) {
  if (root.opened.load(std::memory_order_acquire)) return root.folder;
  std::lock_guard<std::mutex> lock(root.openMutex);
  if (!root.folder) {
    root.folder = Wrap(open(root.entry.c_str(), kPathFlags));
    if (!root.folder) error = errno;
    else root.opened.store(true, std::memory_order_release);
  }
  return root.folder;
}

// The part of a path below a root: [begin, end) without trailing separators, and the last
// separator in it (npos for a name directly in the root).
struct Below {
  size_t begin = 0, end = 0, slash = std::string::npos;
};

// The held root `path` lies strictly below, and where the part below it is. The root stays
// alive in this thread's copy of the roots until the next look-up.
HeldRoot* RootBelow(const std::string& path, Below& below) {
  HeldRoot* best = nullptr;
  for (const auto& root : Roots()) {
    const size_t n = root->prefix.size();
    if (path.size() <= n || path.compare(0, n, root->prefix) != 0) continue;
    if (!best || n > best->prefix.size()) best = root.get();
  }
  if (!best) return best;
  below.begin = best->prefix.size();
  below.end = path.size();
  while (below.end > below.begin && path[below.end - 1] == kSep) --below.end;
  if (below.end == below.begin) return nullptr;
  const size_t slash = path.rfind(kSep, below.end - 1);
  below.slash = slash >= below.begin ? slash : std::string::npos;
  return best;
}

bool IsHeldRoot(const std::string& entry, std::shared_ptr<HeldRoot>& found) {
  std::shared_lock<std::shared_mutex> lock(g_rootsMutex);
  for (const auto& root : g_roots) {
    if (root->entry == entry) {
      found = root;
      return true;
    }
  }
  return false;
}

std::atomic<bool> g_noOpenat2{false};

// One name at a time, never following a link: a link on the way fails with ELOOP.
int WalkBelow(int rootFd, const std::string& rel) {
  int fd = fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
  size_t start = 0;
  while (fd >= 0 && start < rel.size()) {
    size_t end = rel.find(kSep, start);
    if (end == std::string::npos) end = rel.size();
    const std::string name = rel.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    int next = -1;
    int error = EXDEV;  // ".." would leave the tree
    if (name != "..") {
      next = openat(fd, name.c_str(), kPathFlags | O_NOFOLLOW);
      error = errno;
      struct stat st;
      if (next < 0 && error == ENOTDIR &&
          fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        error = ELOOP;
      }
    }
    close(fd);
    fd = next;
    errno = error;
  }
  return fd;
}

int OpenBelow(int rootFd, const std::string& rel) {
  if (!g_noOpenat2) {
    open_how how{};
    how.flags = kPathFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, rootFd, rel.c_str(), &how, sizeof how);
    if (fd >= 0) return int(fd);
    // Kernels before 5.6, and sandboxes that filter the call.
    if (errno != ENOSYS && errno != EPERM && errno != E2BIG) return -1;
    g_noOpenat2 = true;
  }
  return WalkBelow(rootFd, rel);
}

// The folder `path`[begin, end) below `root`, from this thread's cache or newly opened.
HeldFolder FolderBelow(HeldRoot& root, const std::string& path, size_t begin, size_t end,
                       int& error) {
  const HeldFolder& top = RootFolder(root, error);
  if (!top || begin >= end) return top;
  ThreadCache& cache = Cache();
  CachedFolder* slot = nullptr;
  for (CachedFolder& c : cache.folders) {
    if (c.rootId == root.id) slot = &c;
  }
  const size_t length = end - begin;
  if (slot && slot->rel.size() == length && path.compare(begin, length, slot->rel) == 0)
    return slot->folder;
  const std::string rel = path.substr(begin, length);
  HeldFolder folder = Wrap(OpenBelow(top->fd(), rel));
  if (!folder) {
    error = errno;
    return nullptr;
  }
  if (!slot) {
    cache.folders.push_back({root.id, "", nullptr});
    slot = &cache.folders.back();
  }
  slot->rel = rel;
  slot->folder = folder;
  return folder;
}

}  // namespace

void detail::UseWalkOnly(bool on) {
  g_noOpenat2 = on;
  ForgetOpenFolders();
}

FolderHandle::~FolderHandle() {
  if (m_fd >= 0) close(m_fd);
}

int EntryPlace::dirfd() const { return folder ? folder->fd() : AT_FDCWD; }

void ForgetOpenFolders() { g_generation.fetch_add(1, std::memory_order_acq_rel); }

void HeldRoots::Hold(const std::vector<std::string>& roots) {
  Release();
  for (const std::string& path : roots) {
    const std::string entry = detail::EntryPath(path);
    if (entry.empty() || entry == "/") continue;  // "/" itself is never held
    auto root = std::make_shared<HeldRoot>();
    root->entry = entry;
    root->prefix = entry + kSep;
    root->id = g_nextId++;
    int error = 0;
    (void)RootFolder(*root, error);  // a missing root is held when it is first reached
    m_roots.push_back(root);
  }
  {
    std::unique_lock<std::shared_mutex> lock(g_rootsMutex);
    g_roots.insert(g_roots.end(), m_roots.begin(), m_roots.end());
  }
  g_rootsGeneration.fetch_add(1, std::memory_order_acq_rel);
  ForgetOpenFolders();
}

void HeldRoots::Release() {
  if (m_roots.empty()) return;
  {
    std::unique_lock<std::shared_mutex> lock(g_rootsMutex);
    for (const auto& mine : m_roots) {
      for (auto it = g_roots.begin(); it != g_roots.end(); ++it) {
        if (*it == mine) {
          g_roots.erase(it);
          break;
        }
      }
    }
  }
  m_roots.clear();
  g_rootsGeneration.fetch_add(1, std::memory_order_acq_rel);
  ForgetOpenFolders();
}

EntryPlace PlaceOf(const std::string& path) {
  EntryPlace place;
  Below below;
  HeldRoot* const root = RootBelow(path, below);
  if (!root) {
    place.name = detail::EntryPath(path);
    return place;
  }
  const bool inRoot = below.slash == std::string::npos;
  const size_t nameBegin = inRoot ? below.begin : below.slash + 1;
  place.name.assign(path, nameBegin, below.end - nameBegin);
  place.folder = FolderBelow(*root, path, below.begin, inRoot ? below.begin : below.slash,
                             place.error);
  if (!place.folder && place.error == 0) place.error = ENOENT;
  return place;
}

EntryPlace PlaceIn(const HeldFolder& folder, const std::string& name) {
  EntryPlace place;
  place.folder = folder;
  place.name = name;
  if (!folder) place.error = EBADF;
  return place;
}

HeldFolder OpenFolderIn(const HeldFolder& folder, const std::string& name, int& error) {
  const int dirfd = folder ? folder->fd() : AT_FDCWD;
  const int fd = openat(dirfd, name.c_str(), kPathFlags | O_NOFOLLOW);
  error = fd < 0 ? errno : 0;
  struct stat st;
  if (fd < 0 && error == ENOTDIR &&
      fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    error = ELOOP;
  }
  return Wrap(fd);
}

HeldFolder OpenFolder(const std::string& path, int& error) {
  error = 0;
  std::shared_ptr<HeldRoot> root;
  if (IsHeldRoot(detail::EntryPath(path), root)) {
    const HeldFolder& folder = RootFolder(*root, error);
    if (!folder && error == 0) error = ENOENT;
    return folder;
  }
  const EntryPlace place = PlaceOf(path);
  if (!place.ok()) {
    error = place.error;
    return nullptr;
  }
  if (!place.folder) {
    // Outside the roots, as a path, as opendir would.
    const std::string entry = place.name.empty() ? "." : place.name;
    HeldFolder folder = Wrap(open(entry.c_str(), kPathFlags));
    if (!folder) error = errno;
    return folder;
  }
  return OpenFolderIn(place.folder, place.name, error);
}

int ReopenFolder(const HeldFolder& folder) {
  if (!folder) {
    errno = EBADF;
    return -1;
  }
  // Through /proc the folder needs only the right to read it, as opendir of its path did;
  // "." would also need the right to search it.
  const std::string self = "/proc/self/fd/" + std::to_string(folder->fd());
  const int fd = open(self.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) return fd;
  return openat(folder->fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int OpenFolderToRead(const std::string& path, int& error) {
  std::shared_ptr<HeldRoot> root;
  int fd = -1;
  if (IsHeldRoot(detail::EntryPath(path), root)) {
    fd = ReopenFolder(RootFolder(*root, error));
  } else {
    const EntryPlace place = PlaceOf(path);
    if (!place.ok()) {
      error = place.error;
      return -1;
    }
    if (!place.folder) {
      fd = open(place.name.empty() ? "." : place.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
      // One open, as opendir of the path was; a link at the name is never followed.
      const int dirfd = place.dirfd();
      const char* name = place.name.c_str();
      fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      struct stat st;
      if (fd < 0 && errno == ENOTDIR && fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode)) {
        errno = ELOOP;
      }
    }
  }
  if (fd < 0 && error == 0) error = errno;
  return fd;
}

std::string PathOfFolder(const HeldFolder& folder) {
  if (!folder) return "";
  const std::string self = "/proc/self/fd/" + std::to_string(folder->fd());
  std::string text(4096, '\0');
  const ssize_t n = readlink(self.c_str(), text.data(), text.size());
  if (n <= 0 || size_t(n) >= text.size() || text[0] != kSep) return "";
  text.resize(size_t(n));
  static const std::string kDeleted = " (deleted)";
  if (text.size() > kDeleted.size() &&
      text.compare(text.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
    return "";
  }
  return text;
}

}  // namespace dorvalin::platform
