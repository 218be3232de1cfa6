// The copier's comparison of one block, in two halves at once and on one thread: the first
// difference is found wherever it is in the block, a target that ends early differs, a source
// that ends early fails unless a difference comes first; both give the answer of one thread
// reading the block from its start.

#include "transfer/block_compare.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/child_process.h"
#include "support/sync_fixtures.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {
namespace {

using copier::BlockMatch;
using copier::kComparePiece;

struct CompareCase {
  const char* what;
  size_t sourceSize, targetSize;
  long flip;  // the target byte changed, -1 for none
  uint64_t offset;
  size_t length;
  BlockMatch expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.what; }

class BlockComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(BlockComparison, FindsTheFirstDifference) {
  const CompareCase& c = GetParam();
  const std::string folder = MakeTempFolder("cmp");
  std::string target = SeededBytes(c.targetSize, 3);
  const std::string source = SeededBytes(c.sourceSize, 3);
  if (c.flip >= 0) target[size_t(c.flip)] = char(~target[size_t(c.flip)]);
  WriteFile(folder + "s", source);
  WriteFile(folder + "t", target);
  const int s = open((folder + "s").c_str(), O_RDONLY), t = open((folder + "t").c_str(), O_RDWR);
  ASSERT_GE(s, 0);
  ASSERT_GE(t, 0);
  EXPECT_EQ(copier::CompareBlock(s, t, c.offset, c.length), c.expected);
  EXPECT_EQ(copier::CompareBlockByReading(s, t, c.offset, c.length), c.expected);
  close(s);
  close(t);
}

constexpr size_t kTwo = 2 * kBlock;

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockComparison,
    ::testing::Values(
        CompareCase{"identical_block", kTwo, kTwo, -1, kBlock, kBlock, BlockMatch::Same},
        CompareCase{"first_byte", kTwo, kTwo, long(kBlock), kBlock, kBlock, BlockMatch::Differs},
        CompareCase{"second_piece", kTwo, kTwo, long(kBlock + kComparePiece), kBlock, kBlock,
                    BlockMatch::Differs},
        CompareCase{"last_byte", kTwo, kTwo, long(kTwo - 1), kBlock, kBlock,
                    BlockMatch::Differs},
        CompareCase{"change_in_another_block", kTwo, kTwo, 5, kBlock, kBlock, BlockMatch::Same},
        CompareCase{"short_last_block", kBlock + 10, kBlock + 10, -1, kBlock, 10,
                    BlockMatch::Same},
        CompareCase{"unaligned_offset", 3 * kComparePiece, 3 * kComparePiece,
                    long(2 * kComparePiece + 1), 4097, 2 * kComparePiece, BlockMatch::Differs},
        CompareCase{"target_ends_early", kTwo, kBlock + kComparePiece + 3, -1, kBlock, kBlock,
                    BlockMatch::Differs},
        CompareCase{"target_ends_a_page_in", kTwo, kBlock + 4096, -1, kBlock, kBlock,
                    BlockMatch::Differs},
        CompareCase{"source_ends_early", kBlock + 4096, kTwo, -1, kBlock, kBlock,
                    BlockMatch::SourceFailed},
        CompareCase{"source_ends_in_the_second_half", kBlock + kBlock * 3 / 4, kTwo, -1, kBlock,
                    kBlock, BlockMatch::SourceFailed},
        CompareCase{"difference_before_the_source_ends", kBlock + kBlock * 3 / 4, kTwo,
                    long(kBlock + 5), kBlock, kBlock, BlockMatch::Differs},
        CompareCase{"difference_in_each_half", kTwo, kTwo, long(kBlock + kBlock * 3 / 4),
                    kBlock, kBlock, BlockMatch::Differs}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return info.param.what; });

// A forked child inherits the comparing thread's state, not its second thread: it compares
// with a thread of its own instead of waiting for one that is not there.
TEST(BlockComparison, AForkedChildComparesToo) {
  const std::string folder = MakeTempFolder("cmp");
  std::string target = SeededBytes(kTwo, 5);
  WriteFile(folder + "s", target);
  target[kBlock + kBlock - 1] ^= 1;
  WriteFile(folder + "t", target);
  const int s = open((folder + "s").c_str(), O_RDONLY), t = open((folder + "t").c_str(), O_RDONLY);
  ASSERT_GE(s, 0);
  ASSERT_GE(t, 0);
  ASSERT_EQ(copier::CompareBlock(s, t, 0, kBlock), BlockMatch::Same);  // the parent's thread
  const std::string seen = InChild(
      [&] {
        return copier::CompareBlock(s, t, kBlock, kBlock) == BlockMatch::Differs &&
                       copier::CompareBlock(s, t, 0, kBlock) == BlockMatch::Same
                   ? std::string("ok")
                   : std::string("wrong answer");
      },
      /*unprivileged=*/false, 0, /*guardSeconds=*/10);
  EXPECT_EQ(seen, "ok");
  close(s);
  close(t);
}

}  // namespace
}  // namespace dorvalin::testing
