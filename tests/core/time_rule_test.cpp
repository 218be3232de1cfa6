// The two ways of comparing modification times: to the second, and with the FAT tolerance
// (2-second stamps, and an hour's shift at a daylight-saving change).

#include <gtest/gtest.h>

#include "core/time_rule.h"
#include "platform/fat_times.h"

namespace dorvalin {
namespace {

TEST(TimeRuleTest, SameModTimeTable) {
  struct Case {
    int64_t a, b;
    bool fat, same;
  } cases[] = {
      {1000, 1000, false, true},  {1000, 1001, false, false}, {1000, 1001, true, true},
      {1000, 1002, true, true},   {1000, 1003, true, false},  {1003, 1000, true, false},
      {1000, 4600, true, true},   {4600, 1000, true, true},   {1000, 4602, true, true},
      {1000, 4598, true, true},   {1000, 4603, true, false},  {1000, 4600, false, false},
      {1000, 1000 + 7200, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameModTime(c.a, c.b, c.fat), c.same) << c.a << " " << c.b << " fat " << c.fat;
}

TEST(TimeRuleTest, TargetIsNewerTable) {
  struct Case {
    int64_t target, source;
    bool fat, newer;
  } cases[] = {
      {1001, 1000, false, true}, {1001, 1000, true, false}, {1002, 1000, true, false},
      {1003, 1000, true, true},  {999, 1000, false, false}, {4600, 1000, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TargetIsNewer(c.target, c.source, c.fat), c.newer)
        << c.target << " " << c.source << " fat " << c.fat;
}

TEST(TimeRuleTest, FatTypeNamesFromMountinfo) {
  for (const char* fat : {"vfat", "msdos", "exfat", "fuse.fusefat", "fuseblk.exfat", "fuse.exfat"})
    EXPECT_TRUE(platform::IsFatTypeName(fat)) << fat;
  for (const char* other : {"ext4", "tmpfs", "fuseblk", "fuse.sshfs", "ntfs3", "fuse.fatty", ""})
    EXPECT_FALSE(platform::IsFatTypeName(other)) << other;
}

TEST(TimeRuleTest, OrdinaryFoldersAreNotFat) {
  EXPECT_FALSE(platform::OnFatFileSystem("/tmp"));
  EXPECT_FALSE(platform::OnFatFileSystem("/no/such/folder"));
}

}  // namespace
}  // namespace dorvalin
