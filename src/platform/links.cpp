#include "platform/links.h"

#include <unistd.h>

#include <vector>

namespace dorvalin::platform {

bool ReadLinkText(const std::string& path, std::string& text) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (size_t(n) < buffer.size()) {
      text.assign(buffer.data(), size_t(n));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool MakeLink(const std::string& text, const std::string& path) {
  return symlink(text.c_str(), path.c_str()) == 0;
}

}  // namespace dorvalin::platform
