// Times the ways of comparing two large files block by block, over files already in the page
// cache: 4 MiB blocks read whole into two buffers and compared there; each block read and
// compared in pieces of 64 KiB to 1 MiB; both files mapped read-only and compared in place; and
// the copier's own comparison (256 KiB pieces, the two halves of each block at once).
// Each method runs once per round, the order turning every round; prints the best and the
// median. bench/compare runs it.
//   bench_compare SOURCE TARGET [ROUNDS]

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "transfer/block_compare.h"

namespace {

constexpr size_t kBlock = 4 << 20;

bool ReadAll(int fd, char* to, size_t length, off_t at) {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = pread(fd, to + done, length - done, at + off_t(done));
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Returns the number of blocks that differ, or -1 on a read error.
long WholeBlocks(int a, int b, off_t size) {
  static std::vector<char> x(kBlock), y(kBlock);
  long differ = 0;
  for (off_t at = 0; at < size; at += off_t(kBlock)) {
    const size_t n = size_t(std::min<off_t>(off_t(kBlock), size - at));
    if (!ReadAll(a, x.data(), n, at) || !ReadAll(b, y.data(), n, at)) return -1;
    if (std::memcmp(x.data(), y.data(), n) != 0) ++differ;
  }
  return differ;
}

long Pieces(int a, int b, off_t size, size_t piece) {
  std::vector<char> x(piece), y(piece);
  long differ = 0;
  for (off_t at = 0; at < size; at += off_t(kBlock)) {
    const off_t end = std::min<off_t>(at + off_t(kBlock), size);
    for (off_t p = at; p < end; p += off_t(piece)) {
      const size_t n = size_t(std::min<off_t>(off_t(piece), end - p));
      if (!ReadAll(a, x.data(), n, p) || !ReadAll(b, y.data(), n, p)) return -1;
      if (std::memcmp(x.data(), y.data(), n) != 0) {
        ++differ;
        break;
      }
    }
  }
  return differ;
}

long Mapped(int a, int b, off_t size) {
  void* x = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, a, 0);
  void* y = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, b, 0);
  if (x == MAP_FAILED || y == MAP_FAILED) return -1;
  madvise(x, size_t(size), MADV_SEQUENTIAL);
  madvise(y, size_t(size), MADV_SEQUENTIAL);
  long differ = 0;
  for (off_t at = 0; at < size; at += off_t(kBlock)) {
    const size_t n = size_t(std::min<off_t>(off_t(kBlock), size - at));
    if (std::memcmp(static_cast<char*>(x) + at, static_cast<char*>(y) + at, n) != 0) ++differ;
  }
  munmap(x, size_t(size));
  munmap(y, size_t(size));
  return differ;
}

long Copier(int a, int b, off_t size) {
  long differ = 0;
  for (off_t at = 0; at < size; at += off_t(kBlock)) {
    const size_t n = size_t(std::min<off_t>(off_t(kBlock), size - at));
    switch (dorvalin::copier::CompareBlock(a, b, uint64_t(at), n)) {
      case dorvalin::copier::BlockMatch::Same: break;
      case dorvalin::copier::BlockMatch::Differs: ++differ; break;
      case dorvalin::copier::BlockMatch::SourceFailed: return -1;
    }
  }
  return differ;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_compare SOURCE TARGET [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  const int a = open(argv[1], O_RDONLY), b = open(argv[2], O_RDONLY);
  struct stat st;
  if (a < 0 || b < 0 || fstat(a, &st) != 0) return 1;
  const off_t size = st.st_size;
  const std::vector<std::string> methods = {"4 MiB blocks", "64 KiB pieces", "128 KiB pieces",
                                            "256 KiB pieces", "512 KiB pieces", "1 MiB pieces",
                                            "mapped", "copier, 2 halves"};
  std::vector<std::vector<double>> ms(methods.size());
  long differ = 0;
  for (int r = 0; r < rounds; ++r) {
    for (size_t k = 0; k < methods.size(); ++k) {
      const size_t m = (k + size_t(r)) % methods.size();
      const auto start = std::chrono::steady_clock::now();
      if (m == 0) differ = WholeBlocks(a, b, size);
      else if (m == methods.size() - 2) differ = Mapped(a, b, size);
      else if (m == methods.size() - 1) differ = Copier(a, b, size);
      else differ = Pieces(a, b, size, size_t(32 << 10) << m);
      ms[m].push_back(std::chrono::duration<double, std::milli>(
                          std::chrono::steady_clock::now() - start).count());
      if (differ < 0) return 1;
    }
  }
  std::printf("%s against %s, %lld MiB, %ld block(s) differ, %d rounds\n", argv[1], argv[2],
              static_cast<long long>(size >> 20), differ, rounds);
  for (size_t m = 0; m < methods.size(); ++m) {
    std::sort(ms[m].begin(), ms[m].end());
    std::printf("   %-16s best %7.0f ms   median %7.0f ms\n", methods[m].c_str(), ms[m].front(),
                ms[m][ms[m].size() / 2]);
  }
  return 0;
}
