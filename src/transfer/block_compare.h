#pragma once
// The copier's comparison of one block of a source with the target's bytes at the same offset.
// The block stays the unit that is compared and written. Both files are mapped and compared in
// place (bench/compare: faster than reading into buffers of any size, as no byte is copied);
// where a file system cannot map them, the block is read in pieces that stay in the CPU cache.

#include <cstddef>
#include <cstdint>

namespace dorvalin::copier {

// Bytes of each file read and compared at a time without a mapping (bench/compare measured
// 64 KiB to 1 MiB: 256 KiB was the fastest).
constexpr size_t kComparePiece = 256 << 10;

enum class BlockMatch { Same, Differs, SourceFailed };

// Compares `length` bytes at `offset` of `source` and `target`, piece by piece, up to the first
// piece that differs. A target that cannot be read, or ends early, differs.
[[nodiscard]] BlockMatch CompareBlock(int source, int target, uint64_t offset, size_t length);
// The same by reading, in pieces of kComparePiece: where the files cannot be mapped.
[[nodiscard]] BlockMatch CompareBlockByReading(int source, int target, uint64_t offset,
                                               size_t length);

}  // namespace dorvalin::copier
