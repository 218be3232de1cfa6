#include "platform/links.h"

#include <errno.h>
#include <unistd.h>

#include <vector>

#include "platform/below.h"

namespace dorvalin::platform {

bool ReadLinkAt(const EntryPlace& place, std::string& text) {
  if (!place.ok()) {
    errno = place.error;
    return false;
  }
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlinkat(place.dirfd(), place.name.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (size_t(n) < buffer.size()) {
      text.assign(buffer.data(), size_t(n));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool MakeLinkAt(const std::string& text, const EntryPlace& place) {
  if (!place.ok()) {
    errno = place.error;
    return false;
  }
  return symlinkat(text.c_str(), place.dirfd(), place.name.c_str()) == 0;
}

bool ReadLinkText(const std::string& path, std::string& text) {
  return ReadLinkAt(PlaceOf(path), text);
}

bool MakeLink(const std::string& text, const std::string& path) {
  return MakeLinkAt(text, PlaceOf(path));
}

}  // namespace dorvalin::platform
