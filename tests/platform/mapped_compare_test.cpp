// Comparing through mappings: a file shorter than the range faults its mapping, which is caught
// and named; a fault anywhere else still ends the program as it would without the handler.

#include "platform/mapped_compare.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

using testing::MakeTempFolder;
using testing::WriteFile;

int OpenWith(const std::string& path, const std::string& content) {
  WriteFile(path, content);
  return open(path.c_str(), O_RDONLY);
}

TEST(MappedCompare, AFileShorterThanTheRangeIsCaughtAndNamed) {
  const std::string folder = MakeTempFolder("map");
  const int longer = OpenWith(folder + "long", std::string(3 * 4096, 'x'));
  const int shorter = OpenWith(folder + "short", std::string(4096, 'x'));
  ASSERT_GE(longer, 0);
  ASSERT_GE(shorter, 0);
  EXPECT_EQ(CompareMapped(longer, shorter, 0, 3 * 4096), RangeMatch::Differs);
  EXPECT_EQ(CompareMapped(shorter, longer, 0, 3 * 4096), RangeMatch::FirstFailed);
  EXPECT_EQ(CompareMapped(longer, shorter, 0, 4096), RangeMatch::Same);
  EXPECT_EQ(CompareMapped(longer, longer, 4096, 2 * 4096), RangeMatch::Same);
  close(longer);
  close(shorter);
}

TEST(MappedCompare, AFaultOutsideAComparisonStillEndsTheProgram) {
  const std::string folder = MakeTempFolder("map");
  const int fd = OpenWith(folder + "f", "");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(CompareMapped(fd, fd, 0, 0), RangeMatch::Same);
  const int other = OpenWith(folder + "g", "x");
  EXPECT_EQ(CompareMapped(other, other, 0, 1), RangeMatch::Same);  // the handler is in place
  EXPECT_EXIT(
      {
        void* map = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        volatile char c = static_cast<const char*>(map)[0];
        (void)c;
        _exit(0);
      },
      ::testing::KilledBySignal(SIGBUS), "");
  close(fd);
  close(other);
}

}  // namespace
}  // namespace dorvalin::platform
