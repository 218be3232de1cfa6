#include "transfer/block_compare.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/fs.h"
#include "platform/mapped_compare.h"

namespace dorvalin::copier {

namespace {

// One pair of pieces per thread, kept between blocks and files.
struct Pieces {
  std::vector<char> source, target;
};

Pieces& ThreadPieces() {
  thread_local Pieces pieces;
  if (pieces.source.empty()) {
    pieces.source.resize(kComparePiece);
    pieces.target.resize(kComparePiece);
  }
  return pieces;
}

}  // namespace

BlockMatch CompareBlockByReading(int source, int target, uint64_t offset, size_t length) {
  Pieces& pieces = ThreadPieces();
  for (size_t done = 0; done < length;) {
    const size_t want = std::min(kComparePiece, length - done);
    if (platform::ReadAt(source, pieces.source.data(), want, offset + done) != int64_t(want))
      return BlockMatch::SourceFailed;
    if (platform::ReadAt(target, pieces.target.data(), want, offset + done) != int64_t(want) ||
        std::memcmp(pieces.source.data(), pieces.target.data(), want) != 0)
      return BlockMatch::Differs;
    done += want;
  }
  return BlockMatch::Same;
}

BlockMatch CompareBlock(int source, int target, uint64_t offset, size_t length) {
  switch (platform::CompareMapped(source, target, offset, length)) {
    case platform::RangeMatch::Same:
      return BlockMatch::Same;
    case platform::RangeMatch::Differs:
      return BlockMatch::Differs;
    case platform::RangeMatch::FirstFailed:
      return BlockMatch::SourceFailed;
    case platform::RangeMatch::Unmappable:
      break;
  }
  return CompareBlockByReading(source, target, offset, length);
}

}  // namespace dorvalin::copier
