#include "platform/fat_times.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>

namespace dorvalin::platform {

namespace {

constexpr long kMsdosMagic = 0x4d44;
constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kFuseMagic = 0x65735546;

// The file system type of the mount whose device is `device`, from /proc/self/mountinfo: the
// third field is "major:minor", the type follows the " - " separator.
std::string MountTypeOf(dev_t device) {
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string id, parent, numbers;
    if (!(fields >> id >> parent >> numbers) || numbers != wanted) continue;
    const size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream rest(line.substr(dash + 3));
    std::string type;
    rest >> type;
    return type;
  }
  return "";
}

}  // namespace

bool IsFatTypeName(const std::string& type) {
  for (const char* name : {"vfat", "msdos", "exfat", "fusefat", "fat"}) {
    const std::string n = name;
    // The whole type, or its FUSE subtype after the dot.
    if (type == n) return true;
    const size_t dot = type.rfind('.');
    if (dot != std::string::npos && type.substr(dot + 1) == n) return true;
  }
  return false;
}

bool OnFatFileSystem(const std::string& folder) {
  struct statfs fs;
  if (statfs(folder.c_str(), &fs) != 0) return false;
  if (long(fs.f_type) == kMsdosMagic || long(fs.f_type) == kExfatMagic) return true;
  if (long(fs.f_type) != kFuseMagic) return false;
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && IsFatTypeName(MountTypeOf(st.st_dev));
}

}  // namespace dorvalin::platform
