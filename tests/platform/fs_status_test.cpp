#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "platform/fs.h"
#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

using testing::MakeTempFolder;
using testing::WriteFile;

// A folder with one entry of every kind the layer tells apart.
struct Fixture {
  std::string root = MakeTempFolder("stat");
  Fixture() {
    WriteFile(root + "file", "12345");
    chmod((root + "file").c_str(), 0444);
    testing::MakeFolder(root + "folder");
    symlink("file", (root + "link").c_str());
    symlink("folder", (root + "folderlink").c_str());
    symlink("nowhere", (root + "dangling").c_str());
    symlink("loop", (root + "loop").c_str());
    mkfifo((root + "fifo").c_str(), 0644);
  }
};

TEST(StatEntry, TellsEveryKindWithoutFollowingLinks) {
  Fixture f;
  struct Case {
    std::string path;
    EntryKind kind;
    int error;
  };
  const std::vector<Case> cases = {
      {"file", EntryKind::File, 0},
      {"folder", EntryKind::Folder, 0},
      {"folder/", EntryKind::Folder, 0},
      {"link", EntryKind::Link, 0},
      {"folderlink/", EntryKind::Link, 0},  // the separator must not resolve the link
      {"dangling", EntryKind::Link, 0},
      {"fifo", EntryKind::Special, 0},
      {"missing", EntryKind::Missing, ENOENT},
      {"file/inside", EntryKind::Missing, ENOTDIR},
      {"loop/inside", EntryKind::Error, ELOOP},
      {std::string(5000, 'x'), EntryKind::Error, ENAMETOOLONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FileStatus status = StatEntry(f.root + c.path);
    EXPECT_EQ(status.kind, c.kind);
    EXPECT_EQ(status.error, c.error);
    EXPECT_EQ(status.Exists(), c.error == 0);
  }
  EXPECT_EQ(StatEntry("").kind, EntryKind::Missing);
}

TEST(StatEntry, GivesSizeModeAndTimes) {
  Fixture f;
  const timespec mtime{1700000000, 123456789};
  const timespec atime{1600000000, 987654321};
  ASSERT_TRUE(SetTimes(f.root + "file", mtime, atime));
  const FileStatus status = StatEntry(f.root + "file");
  EXPECT_EQ(status.size, 5u);
  EXPECT_EQ(status.mode, 0444u);
  EXPECT_TRUE(status.ReadOnly());
  EXPECT_EQ(status.mtimeSec, 1700000000);
  EXPECT_EQ(status.mtime.tv_nsec, 123456789);
  EXPECT_EQ(status.atime.tv_sec, 1600000000);
  EXPECT_EQ(status.atime.tv_nsec, 987654321);
  EXPECT_NE(status.inode, 0u);
  EXPECT_EQ(status.device, DeviceOf(f.root));
}

TEST(StatFollow, FollowsLinks) {
  Fixture f;
  EXPECT_EQ(StatFollow(f.root + "link").kind, EntryKind::File);
  EXPECT_EQ(StatFollow(f.root + "folderlink/").kind, EntryKind::Folder);
  EXPECT_EQ(StatFollow(f.root + "dangling").kind, EntryKind::Missing);
}

TEST(SetTimesAndPermissions, LeaveWhatALinkPointsToAlone) {
  Fixture f;
  const FileStatus before = StatEntry(f.root + "file");
  const timespec stamp{1500000000, 5};
  EXPECT_TRUE(SetTimes(f.root + "link", stamp, stamp));
  EXPECT_TRUE(SetPermissions(f.root + "link", 0777));
  const FileStatus after = StatEntry(f.root + "file");
  EXPECT_EQ(after.mode, before.mode);
  EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
  EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
  EXPECT_EQ(StatEntry(f.root + "link").mtimeSec, 1500000000);

  EXPECT_TRUE(SetPermissions(f.root + "file", 0640));
  EXPECT_EQ(StatEntry(f.root + "file").mode, 0640u);
  EXPECT_FALSE(SetPermissions(f.root + "missing", 0640));
}

TEST(MakeSureDirectoryPathExists, CreatesTheFoldersBeforeTheLastSeparator) {
  const std::string root = MakeTempFolder("mkdirs");
  WriteFile(root + "plain", "x");
  testing::MakeFolder(root + "real");
  symlink("real", (root + "viaLink").c_str());
  struct Case {
    std::string path;
    bool ok;
    std::string folder;  // must be a folder afterwards ("" when none is expected)
    std::string absent;  // must not exist afterwards
  };
  const std::vector<Case> cases = {
      {"a/b/c/name", true, "a/b/c", "a/b/c/name"},
      {"d/e/", true, "d/e", ""},
      {"f//g/name", true, "f/g", "f/g/name"},
      {"viaLink/h/name", true, "real/h", "real/h/name"},
      {"plain/i/name", false, "", "plain/i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MakeSureDirectoryPathExists(root + c.path), c.ok);
    if (!c.folder.empty()) {
      EXPECT_EQ(StatEntry(root + c.folder).kind, EntryKind::Folder);
    }
    if (!c.absent.empty()) {
      EXPECT_FALSE(StatEntry(root + c.absent).Exists());
    }
  }
  EXPECT_TRUE(MakeSureDirectoryPathExists("bare-name"));
}

std::vector<std::string> Describe(const std::vector<DirEntry>& entries) {
  std::vector<std::string> lines;
  for (const DirEntry& e : entries) lines.push_back(e.name + " " + std::to_string(int(e.kind)));
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(ListFolder, ListsNamesWithTheirKinds) {
  Fixture f;
  const std::string odd = "caf\xC3\xA9 \xFF\n";  // not valid UTF-8, with a line feed
  WriteFile(f.root + odd, "x");
  WriteFile(f.root + ".hidden", "x");
  std::vector<DirEntry> entries;
  int error = -1;
  ASSERT_TRUE(ListFolder(f.root, entries, error));
  EXPECT_EQ(error, 0);
  auto line = [](const std::string& name, EntryKind kind) {
    return name + " " + std::to_string(int(kind));
  };
  std::vector<std::string> expected = {
      line("file", EntryKind::File),       line("folder", EntryKind::Folder),
      line("link", EntryKind::Link),       line("folderlink", EntryKind::Link),
      line("dangling", EntryKind::Link),   line("loop", EntryKind::Link),
      line("fifo", EntryKind::Special),    line(odd, EntryKind::File),
      line(".hidden", EntryKind::File),
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Describe(entries), expected);
}

TEST(ListFolder, ReportsAFolderThatCannotBeRead) {
  const std::string root = MakeTempFolder("unreadable");
  WriteFile(root + "locked/inside", "x");
  chmod((root + "locked").c_str(), 0300);
  std::vector<DirEntry> entries;
  int error = 0;
  EXPECT_FALSE(ListFolder(root + "missing/", entries, error));
  EXPECT_EQ(error, ENOENT);
  const std::string seen = testing::InChild(
      [&] {
        std::vector<DirEntry> listed;
        int code = 0;
        const bool complete = ListFolder(root + "locked/", listed, code);
        return std::string(complete ? "complete" : "incomplete") + " error=" +
               std::to_string(code) + " entries=" + std::to_string(listed.size());
      },
      true);
  if (seen == testing::kCouldNotDrop) GTEST_SKIP() << "cannot drop root's privileges here";
  EXPECT_EQ(seen, "incomplete error=" + std::to_string(EACCES) + " entries=0");
}

}  // namespace
}  // namespace dorvalin::platform
