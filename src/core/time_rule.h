#pragma once
// How the modification times of a source file and its target compare. Most file systems keep
// what they are given, so the times are compared to the second. A FAT or exFAT disk keeps 2-second
// stamps, in local time, so a copy made there looks changed forever unless two stamps within
// 2 seconds, or an hour apart within 2 seconds (a daylight-saving change), count as one.

#include <cstdint>

namespace dorvalin {

struct RunState;

// Sets `state.FatTimes` for the roots in `state`: on when the target root, or for Sync (which
// also writes into the source) the source root, is on a FAT or exFAT disk. Looks at the disks
// only when the roots changed since the last call.
void ChooseTimeRule(RunState& state, int action);

// Returns whether `a` and `b` (seconds) are the same time; with `fatTimes`, within the FAT
// tolerance. The hour rule is for files of equal size: callers check the sizes as well.
bool SameModTime(int64_t a, int64_t b, bool fatTimes);

// Returns whether the target's time is later than the source's, beyond the 2 seconds of FAT when
// `fatTimes`. A target an hour ahead stays newer: keeping it is the safe side.
bool TargetIsNewer(int64_t target, int64_t source, bool fatTimes);

}  // namespace dorvalin
