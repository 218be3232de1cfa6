// Names of up to 255 bytes leave no room for the ".trashinfo" named after them; such an
// entry goes into the same trash under a shorter name, with a .trashinfo that names it whole.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/fs.h"
#include "platform/shell_ops.h"
#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

using testing::MakeTempFolder;
using testing::ReadFile;
using testing::RelativeEntries;
using testing::WriteFile;

std::string TrashFolder() { return std::string(getenv("XDG_DATA_HOME")) + "/Trash/"; }

TEST(TrashLongName, EntriesWithNamesAtTheLimitGoUnderShorterUniqueNames) {
  const std::string root = MakeTempFolder("long");
  // Two names that agree in their first 250 bytes, a folder, and one byte of a two-byte
  // character where the shorter name is cut.
  const std::string first = std::string(254, 'a') + "1", second = std::string(254, 'a') + "2";
  const std::string folder = std::string(199, 'f') + "\xC3\xA9" + std::string(54, 'f');
  WriteFile(root + first, "first");
  WriteFile(root + second, "second");
  WriteFile(root + folder + "/inner", "inner");
  EXPECT_TRUE(MoveToTrash(root + first));
  EXPECT_TRUE(MoveToTrash(root + second));
  EXPECT_TRUE(MoveToTrash(root + folder + "/"));
  EXPECT_TRUE(RelativeEntries(root).empty());

  const std::string shortName(200, 'a'), shortFolder(199, 'f');
  EXPECT_EQ(RelativeEntries(TrashFolder() + "files"),
            (std::vector<std::string>{shortName, shortName + ".2", shortFolder + "/",
                                      shortFolder + "/inner"}));
  EXPECT_EQ(ReadFile(TrashFolder() + "files/" + shortName), "first");
  EXPECT_EQ(ReadFile(TrashFolder() + "files/" + shortName + ".2"), "second");
  const std::string info = ReadFile(TrashFolder() + "info/" + shortName + ".2.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + root + second + "\nDeletionDate=", 0), 0u) << info;
  const std::string folderInfo = ReadFile(TrashFolder() + "info/" + shortFolder + ".trashinfo");
  EXPECT_NE(folderInfo.find("Path=" + root + std::string(199, 'f') + "%C3%A9f"), std::string::npos)
      << folderInfo;
}

}  // namespace
}  // namespace dorvalin::platform
