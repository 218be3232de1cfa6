#pragma once
// Comparing a range of two open files in place, through read-only mappings: the bytes are read
// once, from the page cache, and never copied into a buffer of ours.

#include <cstddef>
#include <cstdint>

namespace dorvalin::platform {

enum class RangeMatch { Same, Differs, FirstFailed, Unmappable };

// Compares `length` bytes at `offset` of `first` and `second`. A file that another program cuts
// short meanwhile faults its mapping; the fault is caught: in `second` it counts as a
// difference, in `first` as FirstFailed. Unmappable: a file system without mappings; the caller
// reads instead.
[[nodiscard]] RangeMatch CompareMapped(int first, int second, uint64_t offset, size_t length);

}  // namespace dorvalin::platform
