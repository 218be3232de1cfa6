#pragma once
// The second pass of Sync and Refresh: walks the target folder and restores into the source
// (Sync) or removes from the target (Refresh) what the source lacks.

#include <cstddef>
#include <string>
#include <vector>

namespace dorvalin {

struct Engine;

// Walks `target` against `source` (both folders with separators). Counterparts under a source
// folder the scan could not read (`unreadableSource`) are left alone. Returns the number of
// target entries walked.
size_t SecondPass(Engine& engine, const std::string& source, const std::string& target,
                  const std::vector<std::string>& unreadableSource);

}  // namespace dorvalin
