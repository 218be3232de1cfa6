#pragma once
// The block-differential copier: brings one target file up to date with one source file,
// comparing 4 MiB blocks and writing only the blocks that differ.

#include <cstdint>
#include <string>

namespace dorvalin {

struct Engine;

constexpr size_t BlockSize = 4194304;

// Brings `target` up to date with `source`: the name, time and size pre-checks (unless
// CompareAll), the read-only rules, a longer target set aside under "name.Dorvalin"+n until the
// copy is good, the report line at the first changed block, the counters and the per-file
// progress. A new target gets its name only when whole (where the file system allows); one
// written under its name is marked unfinished until then, so that no later run passes over a
// half-written target; a set-aside file left beside the target by a killed run is reported. A
// preview makes the same decisions and writes nothing. `logFullPath` chooses full or
// root-relative paths in the report line.
void CopyFileBlocks(Engine& engine, const std::string& source, const std::string& target,
                    bool logFullPath);

// "3 Mins 10 Secs Remaining" and the other forms of the per-file time estimate; "" under 5 s.
std::string TimeRemainingText(int64_t seconds);

}  // namespace dorvalin
