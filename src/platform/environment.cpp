#include "platform/environment.h"

#include <pwd.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/fs.h"

namespace dorvalin::platform {

namespace {
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = getenv(name);
  return (value && *value) ? std::string(value) : fallback;
}
}  // namespace

std::string HomeFolder() {
  std::string home = EnvOr("HOME", "");
  if (home.empty()) {
    if (passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
  }
  while (home.size() > 1 && home.back() == kSep) home.pop_back();
  return home;
}

std::string ConfigHome() { return EnvOr("XDG_CONFIG_HOME", HomeFolder() + "/.config"); }
std::string StateHome() { return EnvOr("XDG_STATE_HOME", HomeFolder() + "/.local/state"); }

std::string ExpandHome(const std::string& path) {
  if (path == "~") return HomeFolder();
  if (path.size() >= 2 && path[0] == '~' && path[1] == kSep) return HomeFolder() + path.substr(1);
  return path;
}

std::string MakeAbsolute(const std::string& path) {
  std::string expanded = ExpandHome(path);
  if (expanded.empty() || expanded[0] == kSep) return expanded;
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return expanded;
  std::string base = cwd;
  free(cwd);
  if (base.empty() || base.back() != kSep) base += kSep;
  if (expanded == ".") return base;
  if (expanded.rfind("./", 0) == 0) expanded = expanded.substr(2);
  return base + expanded;
}

bool HasDisplay() {
  const std::string qpa = EnvOr("QT_QPA_PLATFORM", "");
  if (qpa == "offscreen" || qpa == "minimal") return false;
  return !EnvOr("DISPLAY", "").empty() || !EnvOr("WAYLAND_DISPLAY", "").empty();
}

int64_t MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace dorvalin::platform
