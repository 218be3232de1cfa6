// "~/" typed in a field means the home folder, for the run and for the stored pair.

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/recording_host.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {
namespace {

TEST(HomeFolder, TypedTildePathsRunInTheHomeFolderAndAreStoredAsTyped) {
  const std::string home = getenv("HOME");
  WriteFile(home + "/Photos/a.jpg", "jpeg");
  MakeFolder(home + "/Backup");
  TestEngine t;
  t.job.source = "~/Photos/";
  t.job.target = "~/Backup/";
  t.Run();
  EXPECT_EQ(ReadFile(home + "/Backup/a.jpg"), "jpeg");
  EXPECT_FALSE(Exists("~"));
  ASSERT_EQ(t.host.pairsAdded.size(), 1u);
  EXPECT_EQ(t.host.pairsAdded[0][0], "~/Photos/");
}

}  // namespace
}  // namespace dorvalin::testing
