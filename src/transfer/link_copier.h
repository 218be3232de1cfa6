#pragma once
// The copier's treatment of a symbolic link in the source: the link is copied as a link (what it
// points to is never read or written), and an existing target link is replaced only as a link.

#include <string>

namespace dorvalin {

struct Engine;

void CopyLinkEntry(Engine& engine, const std::string& source, const std::string& target,
                   bool logFullPath);

}  // namespace dorvalin
