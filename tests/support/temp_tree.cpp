#include "support/temp_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace dorvalin::testing {

std::string& MutableRoot() {
  static std::string root;
  return root;
}

const std::string& TestRoot() { return MutableRoot(); }

std::string MakeTempFolder(const std::string& hint) {
  static int counter = 0;
  std::string path = TestRoot() + "/" + hint + std::to_string(++counter);
  MakeFolder(path);
  return path + "/";
}

void MakeFolder(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!partial.empty()) mkdir(partial.c_str(), 0755);
    }
    if (i < path.size()) partial += path[i];
  }
}

std::string WriteFile(const std::string& path, const std::string& content) {
  auto slash = path.rfind('/');
  if (slash != std::string::npos) MakeFolder(path.substr(0, slash));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << content;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void SetMtime(const std::string& path, int64_t seconds) {
  timespec times[2];
  times[0].tv_sec = seconds;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

int64_t GetMtime(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return -1;
  return st.st_mtim.tv_sec;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

namespace {

uint64_t HashContent(const std::string& path) {
  std::string content = ReadFile(path);
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : content) h = (h ^ c) * 1099511628211ull;
  return h;
}

void Walk(const std::string& root, const std::string& rel,
          const std::function<void(const std::string&, const struct stat&)>& visit) {
  DIR* dir = opendir((root + rel).c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    struct stat st;
    std::string relPath = rel + name;
    if (lstat((root + relPath).c_str(), &st) != 0) continue;
    visit(relPath, st);
    if (S_ISDIR(st.st_mode)) Walk(root, relPath + "/", visit);
  }
}

std::string WithSlash(const std::string& root) {
  return (!root.empty() && root.back() == '/') ? root : root + "/";
}

}  // namespace

std::string ListTree(const std::string& root, bool withTimes) {
  std::ostringstream out;
  std::string base = WithSlash(root);
  Walk(base, "", [&](const std::string& rel, const struct stat& st) {
    out << rel << " mode=" << std::oct << (st.st_mode & 07777) << std::dec;
    if (S_ISDIR(st.st_mode)) {
      out << " dir";
    } else if (S_ISLNK(st.st_mode)) {
      char target[4096];
      ssize_t n = readlink((base + rel).c_str(), target, sizeof target);
      out << " link=" << std::string(target, n > 0 ? n : 0);
    } else {
      out << " size=" << st.st_size;
      if (S_ISREG(st.st_mode)) out << " hash=" << HashContent(base + rel);
    }
    if (withTimes && !S_ISDIR(st.st_mode))
      out << " mtime=" << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
    out << "\n";
  });
  return out.str();
}

std::vector<std::string> RelativeEntries(const std::string& root) {
  std::vector<std::string> result;
  Walk(WithSlash(root), "", [&](const std::string& rel, const struct stat& st) {
    result.push_back(S_ISDIR(st.st_mode) ? rel + "/" : rel);
  });
  return result;
}

}  // namespace dorvalin::testing
