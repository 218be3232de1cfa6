#include "transfer/set_aside_name.h"

#include <algorithm>

#include "core/path_helpers.h"
#include "platform/fs.h"
#include "transfer/unfinished_marks.h"

namespace dorvalin {

namespace {
constexpr char kMark[] = ".Dorvalin";
}  // namespace

std::string SetAsideCandidate(const std::string& target, unsigned n) {
  const std::string name = GetFileName(target);
  const std::string suffix = kMark + std::to_string(n);
  size_t keep = std::min(name.size(), platform::kNameMax - suffix.size());
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  return GetParentPath(target) + name.substr(0, keep) + suffix;
}

std::string SetAsideName(const std::string& target) {
  for (unsigned n = 1;; ++n) {
    std::string name = SetAsideCandidate(target, n);
    if (!platform::StatEntry(name).Exists()) return name;
  }
}

bool IsSetAsideFile(const std::string& path) {
  if (GetFileName(path).find(kMark) == std::string::npos) return false;
  const marks::Mark mark = marks::MarkOf(path);
  return mark == marks::Mark::SetAside || mark == marks::Mark::Exchange;
}

}  // namespace dorvalin
