#include "core/path_helpers.h"

#include "core/utf8_char.h"

namespace dorvalin {
namespace {

// Returns the byte offset at which the last `count` characters of `text` begin, or npos when the
// text holds fewer characters.
size_t StartOfLastChars(const std::string& text, size_t count) {
  // Characters are only known reading forwards (an invalid byte is a character of its own), so
  // keep the starts of the last `count` characters in a small ring.
  size_t starts[8];
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); i += utf8::CharLength(text, i)) starts[seen++ % count] = i;
  if (seen < count) return std::string::npos;
  return starts[(seen - count) % count];
}

}  // namespace

std::string GetParentPath(const std::string& path) {
  const size_t sep = path.rfind(kSep);
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string GetFileName(const std::string& path) {
  const size_t sep = path.rfind(kSep);
  return sep == std::string::npos ? std::string() : path.substr(sep + 1);
}

std::string AddBackslash(const std::string& path) {
  return EndsWithSep(path) ? path : path + kSep;
}

bool EndsWithSep(const std::string& path) { return !path.empty() && path.back() == kSep; }

std::string StripSep(const std::string& path) {
  return EndsWithSep(path) ? path.substr(0, path.size() - 1) : path;
}

std::string GetExtension(const std::string& name) {
  // "*.???", "*.??", "*.?": a '?' also takes a dot, so a.b.c gives .b.c.
  static const char* const kShortForms[] = {"*.???", "*.??", "*.?"};
  for (size_t i = 0; i < 3; ++i) {
    if (MatchPattern(name, kShortForms[i])) return name.substr(StartOfLastChars(name, 4 - i));
  }
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string GetUniqueName(const std::string& path) {
  if (!platform::StatEntry(path).Exists()) return path;
  const std::string folder = GetParentPath(path);
  const std::string name = GetFileName(path);
  const std::string extension = GetExtension(name);
  const std::string base = name.substr(0, name.size() - extension.size());
  for (unsigned long n = 1;; ++n) {
    std::string candidate = folder + base + "(" + std::to_string(n) + ")" + extension;
    if (!platform::StatEntry(candidate).Exists()) return candidate;
  }
}

bool IsFolder(const std::string& path) {
  if (path.empty()) return false;
  return platform::StatFollow(path).kind == platform::EntryKind::Folder;
}

void SetFileDateTime(const std::string& path, const platform::FileStatus& source) {
  (void)platform::SetTimes(path, source.mtime, source.atime);
}

}  // namespace dorvalin
