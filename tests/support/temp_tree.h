#pragma once
// Real temporary folder trees for tests. Every test process has its own root under which HOME,
// the XDG folders and the fixtures live (see test_main.cpp).

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dorvalin::testing {

// The process's own temporary root, without a trailing separator.
const std::string& TestRoot();

// Returns a new, empty folder under the test root, with a trailing separator.
std::string MakeTempFolder(const std::string& hint = "t");

// Writes `content` to `path`, creating missing folders. Returns the path.
std::string WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
// Sets the modification time (whole seconds since the epoch) without following a link.
void SetMtime(const std::string& path, int64_t seconds);
int64_t GetMtime(const std::string& path);
void MakeFolder(const std::string& path);
bool Exists(const std::string& path);  // lstat

// A listing of a whole tree: one line per entry with its relative path, kind, size, permission
// bits, modification time in nanoseconds and, for files, a hash of the content. Two equal
// listings mean nothing changed (used to prove that a preview wrote nothing).
std::string ListTree(const std::string& root, bool withTimes = true);

// Returns the entries under `root`, relative, sorted; folders end with "/".
std::vector<std::string> RelativeEntries(const std::string& root);

}  // namespace dorvalin::testing
