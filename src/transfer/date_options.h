#pragma once
// The date options, for files and links alike: "Do not compare date/time of files" keeps every
// existing target, and "Do not update if the target file is newer than source file" keeps a
// target whose own modification time is later than its source's.

#include <cstdint>

namespace dorvalin {

struct Engine;

// Whether the date options keep an existing target as it is (times in seconds).
bool DateOptionsKeepTarget(const Engine& engine, int64_t targetTime, int64_t sourceTime);

}  // namespace dorvalin
