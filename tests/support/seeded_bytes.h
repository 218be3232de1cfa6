#pragma once
// File contents made from a seed, for the copier and fault tests: two seeds give bytes that
// differ at every block, so two files agree only where a test makes them agree.

#include <cstddef>
#include <cstdint>
#include <string>

namespace dorvalin::testing {

constexpr size_t kMiB = size_t(1) << 20;
constexpr size_t kBlock = 4 * kMiB;  // the copier's block

// `size` bytes that follow from `seed`, differing from block to block and from seed to seed.
inline std::string SeededBytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  uint64_t x = 0x9E3779B97F4A7C15ull * (uint64_t(seed) + 1);
  for (size_t i = 0; i < size; i += 8) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    for (size_t k = 0; k < 8 && i + k < size; ++k) bytes[i + k] = char(x >> (8 * k));
  }
  return bytes;
}

}  // namespace dorvalin::testing
