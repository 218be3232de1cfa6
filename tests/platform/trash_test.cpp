#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/fs.h"
#include "platform/shell_ops.h"
#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

using testing::MakeTempFolder;
using testing::ReadFile;
using testing::WriteFile;

std::string TrashFolder() { return std::string(getenv("XDG_DATA_HOME")) + "/Trash/"; }

// The freedesktop.org Trash format: every byte but the unreserved ones and "/" as %XX.
std::string PercentEncoded(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += char(c);
    } else {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string InfoPathOf(const std::string& trashedName) {
  std::istringstream info(ReadFile(TrashFolder() + "info/" + trashedName + ".trashinfo"));
  std::string line;
  while (std::getline(info, line)) {
    if (line.rfind("Path=", 0) == 0) return line.substr(5);
  }
  return "";
}

// The shared test main gives the process its own trash; all cases of a process share it.
TEST(MoveToTrash, PutsFilesFoldersAndLinksInTheHomeTrashWithTheirPaths) {
  const std::string root = MakeTempFolder("trash");
  const std::string fileName = "my file \xC3\xA9\xFF";  // a blank, UTF-8, and not UTF-8
  WriteFile(root + fileName, "file content");
  WriteFile(root + "a folder/inner/deep", "deep content");
  testing::MakeFolder(root + "kept folder");
  symlink("kept folder", (root + "folder link").c_str());
  symlink("nowhere", (root + "dangling").c_str());

  EXPECT_TRUE(MoveToTrash(root + fileName));
  EXPECT_TRUE(MoveToTrash(root + "a folder/"));
  EXPECT_TRUE(MoveToTrash(root + "folder link/"));  // the link goes, not its folder
  EXPECT_TRUE(MoveToTrash(root + "dangling"));

  EXPECT_EQ(testing::RelativeEntries(root), std::vector<std::string>{"kept folder/"});
  const std::string files = TrashFolder() + "files/";
  EXPECT_EQ(ReadFile(files + fileName), "file content");
  EXPECT_EQ(ReadFile(files + "a folder/inner/deep"), "deep content");
  EXPECT_EQ(StatEntry(files + "folder link").kind, EntryKind::Link);
  EXPECT_EQ(StatEntry(files + "dangling").kind, EntryKind::Link);
  char target[64] = {};
  ASSERT_GT(readlink((files + "dangling").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "nowhere");

  for (const std::string& name : {fileName, std::string("a folder"), std::string("dangling")}) {
    EXPECT_EQ(InfoPathOf(name), PercentEncoded(root + name)) << name;
  }
  EXPECT_NE(PercentEncoded(root + fileName).find("my%20file%20%C3%A9%FF"), std::string::npos);
  EXPECT_FALSE(MoveToTrash(root + "missing"));
  EXPECT_FALSE(MoveToTrash(""));
}

TEST(MoveToTrash, LeavesAnEntryInPlaceWhenTheTrashRefusesIt) {
  char pattern[] = "/dev/shm/dorvalin-trash-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0) GTEST_SKIP() << "no writable /dev/shm here";
  const std::string path = pattern;
  const bool written = write(fd, "keep me", 7) == 7;
  close(fd);
  const uint64_t shmDevice = DeviceOf(path);
  if (shmDevice == DeviceOf(testing::TestRoot())) {
    unlink(path.c_str());
    GTEST_SKIP() << "/dev/shm is on the home file system here";
  }
  const bool trashed = MoveToTrash(path);
  const std::string after = ReadFile(path);
  unlink(path.c_str());  // the test's own file
  EXPECT_TRUE(written);
  EXPECT_FALSE(trashed);
  EXPECT_EQ(after, "keep me");
}

}  // namespace
}  // namespace dorvalin::platform
