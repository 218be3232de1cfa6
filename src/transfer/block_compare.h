#pragma once
// The copier's comparison of one block of a source with the target's bytes at the same offset.
// The block stays the unit that is compared and written. It is read in pieces that stay in the
// CPU cache, and its two halves are compared at once on two threads (bench/compare: reading
// both files in 256 KiB pieces kept up with cat where mapping them did not, and two halves at
// once left cat behind, quiet and with a memory-bandwidth neighbour).

#include <cstddef>
#include <cstdint>

namespace dorvalin::copier {

// Bytes of each file read and compared at a time (bench/compare measured 64 KiB to 1 MiB:
// 256 KiB was the fastest).
constexpr size_t kComparePiece = 256 << 10;

enum class BlockMatch { Same, Differs, SourceFailed };

// Compares `length` bytes at `offset` of `source` and `target`, piece by piece, up to the first
// piece that differs. A target that cannot be read, or ends early, differs; a source that cannot
// be read before the first difference fails. A block of two pieces or more is compared in two
// halves at once, with the answer of one thread comparing it from its start.
[[nodiscard]] BlockMatch CompareBlock(int source, int target, uint64_t offset, size_t length);
// The same on the calling thread alone.
[[nodiscard]] BlockMatch CompareBlockByReading(int source, int target, uint64_t offset,
                                               size_t length);

}  // namespace dorvalin::copier
