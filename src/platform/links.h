#pragma once
// Symbolic links as entries of their own: read and made, never followed.

#include <string>

namespace dorvalin::platform {

// Reads what the link at `path` points to; false when `path` is not a link.
bool ReadLinkText(const std::string& path, std::string& text);
// Makes a new link at `path` pointing to `text`; never replaces an existing entry.
bool MakeLink(const std::string& text, const std::string& path);

}  // namespace dorvalin::platform
