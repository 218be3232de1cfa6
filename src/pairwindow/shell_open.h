#pragma once
// Handing a path to the desktop: opening it with its program, or showing a file selected in its
// folder in the file manager.

#include <string>

namespace dorvalin {

// Opens the file or folder with the desktop's program for it; nothing happens for a relative or
// empty path, and a failure is not reported.
void OpenPath(const std::string& path);

// Shows the file selected in its folder (the file manager's ShowItems over D-Bus); a folder, or
// a desktop without that service, gets its folder opened instead.
void ShowInFolder(const std::string& path);

}  // namespace dorvalin
