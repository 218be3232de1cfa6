#include "platform/shell_ops.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "platform/fs.h"
#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

using testing::ListTree;
using testing::MakeTempFolder;
using testing::ReadFile;
using testing::RelativeEntries;
using testing::WriteFile;

void Stamp(const std::string& path, time_t seconds, long nanos) {
  const timespec t{seconds, nanos};
  ASSERT_TRUE(SetTimes(path, t, t)) << path;
}

// A tree with files of several modes, a read-only folder, and links that must stay links.
void MakeTree(const std::string& tree) {
  WriteFile(tree + "top.txt", "top");
  WriteFile(tree + "sub/inner.bin", std::string("\0\1\2\3", 4));
  WriteFile(tree + "sub/ro/locked.txt", "locked");
  WriteFile(tree + "linked/secret", "reached through a link");
  chmod((tree + "top.txt").c_str(), 0751);
  chmod((tree + "sub/ro/locked.txt").c_str(), 0444);
  symlink("../top.txt", (tree + "sub/file link").c_str());
  symlink("/nowhere/at/all", (tree + "sub/dangling").c_str());
  Stamp(tree + "top.txt", 1500000000, 111111111);
  Stamp(tree + "sub/inner.bin", 1500000001, 222222222);
  Stamp(tree + "sub/ro/locked.txt", 1500000002, 333333333);
  Stamp(tree + "sub/file link", 1500000003, 444444444);
  chmod((tree + "sub/ro").c_str(), 0555);
  Stamp(tree + "sub/ro", 1400000000, 555555555);
  Stamp(tree + "sub", 1400000001, 666666666);
}

bool NoTemporaryNames(const std::string& folder) {
  for (const std::string& entry : RelativeEntries(folder)) {
    if (entry.find("dorvalin-tmp") != std::string::npos) return false;
  }
  return true;
}

void ExpectSameFolderTimes(const std::string& a, const std::string& b) {
  const FileStatus x = StatEntry(a), y = StatEntry(b);
  EXPECT_EQ(x.kind, EntryKind::Folder);
  EXPECT_EQ(y.kind, EntryKind::Folder);
  EXPECT_EQ(x.mode, y.mode) << b;
  EXPECT_EQ(x.mtime.tv_sec, y.mtime.tv_sec) << b;
  EXPECT_EQ(x.mtime.tv_nsec, y.mtime.tv_nsec) << b;
}

TEST(CopyEntry, CopiesAFileWithItsBitsAndFullTimes) {
  const std::string from = MakeTempFolder("from"), to = MakeTempFolder("to");
  WriteFile(from + "data", std::string(3 * 1024 * 1024 + 5, 'q'));
  chmod((from + "data").c_str(), 0640);
  const timespec mtime{1600000000, 123456789}, atime{1500000000, 987654321};
  ASSERT_TRUE(SetTimes(from + "data", mtime, atime));
  ASSERT_TRUE(CopyEntry(from + "data", to + "data"));
  const FileStatus copy = StatEntry(to + "data");  // before reading it changes the access time
  EXPECT_EQ(ListTree(to), ListTree(from));         // bytes, mode and mtime in nanoseconds
  EXPECT_EQ(copy.atime.tv_sec, atime.tv_sec);
  EXPECT_EQ(copy.atime.tv_nsec, atime.tv_nsec);
  EXPECT_NE(copy.inode, StatEntry(from + "data").inode);
}

TEST(CopyEntry, CopiesAFolderTreeWithLinksAsLinks) {
  const std::string from = MakeTempFolder("from"), to = MakeTempFolder("to");
  MakeTree(from + "tree/");
  symlink("../linked", (from + "tree/sub/folder link").c_str());
  ASSERT_TRUE(CopyEntry(from + "tree/", to + "tree/"));
  EXPECT_EQ(ListTree(to + "tree"), ListTree(from + "tree"));
  EXPECT_EQ(StatEntry(to + "tree/sub/folder link").kind, EntryKind::Link);
  ExpectSameFolderTimes(from + "tree/sub", to + "tree/sub");
  ExpectSameFolderTimes(from + "tree/sub/ro", to + "tree/sub/ro");
  EXPECT_TRUE(NoTemporaryNames(to));

  ASSERT_TRUE(CopyEntry(from + "tree/sub/dangling", to + "lone link"));
  EXPECT_EQ(StatEntry(to + "lone link").kind, EntryKind::Link);
}

TEST(CopyEntry, NeverReplacesAnExistingEntry) {
  const std::string root = MakeTempFolder("exists");
  WriteFile(root + "source", "new");
  WriteFile(root + "folder/inner", "new inner");
  WriteFile(root + "target", "old");
  testing::MakeFolder(root + "target folder");
  symlink("source", (root + "target link").c_str());
  const std::string before = ListTree(root);
  for (const char* target : {"target", "target folder", "target folder/", "target link"}) {
    EXPECT_FALSE(CopyEntry(root + "source", root + target)) << target;
    EXPECT_FALSE(CopyEntry(root + "folder/", root + target)) << target;
  }
  EXPECT_FALSE(CopyEntry(root + "source", root + "source"));
  EXPECT_EQ(ListTree(root), before);
}

TEST(CopyEntry, LeavesNothingBehindWhenACopyCannotBeCompleted) {
  const std::string from = MakeTempFolder("from"), to = MakeTempFolder("to");
  WriteFile(from + "with fifo/a", "a");
  mkfifo((from + "with fifo/pipe").c_str(), 0644);
  mkfifo((from + "pipe").c_str(), 0644);
  WriteFile(from + "with unreadable/a", "a");
  WriteFile(from + "with unreadable/z", "z");
  chmod((from + "with unreadable/z").c_str(), 0);
  EXPECT_FALSE(CopyEntry(from + "with fifo", to + "with fifo"));
  EXPECT_FALSE(CopyEntry(from + "pipe", to + "pipe"));
  EXPECT_FALSE(CopyEntry(from + "missing", to + "missing"));
  EXPECT_EQ(RelativeEntries(to), std::vector<std::string>{});

  // Whatever was copied before the unreadable file is met must go again.
  WriteFile(from + "readable/a", "a");
  chmod(to.c_str(), 0777);
  const std::string seen = testing::InChild(
      [&] {
        const bool readable = CopyEntry(from + "readable", to + "readable");
        const bool unreadable = CopyEntry(from + "with unreadable", to + "with unreadable");
        return std::string(readable ? "copied" : "not copied") + ", " +
               (unreadable ? "copied" : "not copied");
      },
      true);
  if (seen == testing::kCouldNotDrop) GTEST_SKIP() << "cannot drop root's privileges here";
  EXPECT_EQ(seen, "copied, not copied");
  EXPECT_EQ(RelativeEntries(to), (std::vector<std::string>{"readable/", "readable/a"}));
}

TEST(MoveEntry, RenamesOnOneFileSystemAndNeverReplaces) {
  const std::string root = MakeTempFolder("move");
  WriteFile(root + "a", "A");
  WriteFile(root + "b", "B");
  WriteFile(root + "folder/inner", "x");
  const uint64_t inode = StatEntry(root + "a").inode;
  EXPECT_FALSE(MoveEntry(root + "a", root + "b"));
  EXPECT_FALSE(MoveEntry(root + "folder/", root + "b"));
  EXPECT_FALSE(MoveEntry(root + "missing", root + "c"));
  EXPECT_EQ(ReadFile(root + "a"), "A");
  EXPECT_EQ(ReadFile(root + "b"), "B");

  ASSERT_TRUE(MoveEntry(root + "a", root + "c"));
  EXPECT_EQ(StatEntry(root + "c").inode, inode);  // renamed, not copied
  ASSERT_TRUE(MoveEntry(root + "folder/", root + "moved/"));
  EXPECT_EQ(ReadFile(root + "moved/inner"), "x");
  EXPECT_EQ(RelativeEntries(root), (std::vector<std::string>{"b", "c", "moved/", "moved/inner"}));
}

// A folder on another file system, or "" (the test is then skipped).
std::string OtherFileSystemFolder() {
  char pattern[] = "/dev/shm/dorvalin-move-XXXXXX";
  if (!mkdtemp(pattern)) return "";
  const std::string folder = std::string(pattern) + "/";
  if (DeviceOf(folder) != DeviceOf(testing::TestRoot())) return folder;
  rmdir(pattern);
  return "";
}

void RemoveTestFolder(const std::string& folder) {
  const std::string command = "chmod -R u+rwx '" + folder + "'; rm -rf '" + folder + "'";
  if (system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << folder;
}

TEST(MoveEntry, MovesAcrossFileSystemsByCopyingFirst) {
  const std::string other = OtherFileSystemFolder();
  if (other.empty()) GTEST_SKIP() << "no second file system (/dev/shm) to move to";
  const std::string from = MakeTempFolder("from");
  MakeTree(from + "tree/");
  WriteFile(from + "single", "single file");
  chmod((from + "single").c_str(), 0604);
  Stamp(from + "single", 1234567890, 987654321);
  symlink("nowhere", (from + "dangling").c_str());
  const std::string treeBefore = ListTree(from + "tree");

  const bool movedTree = MoveEntry(from + "tree/", other + "tree/");
  const bool movedFile = MoveEntry(from + "single", other + "single");
  const bool movedLink = MoveEntry(from + "dangling", other + "dangling");
  const std::string treeAfter = ListTree(other + "tree");
  const FileStatus single = StatEntry(other + "single");
  const std::string content = ReadFile(other + "single");
  const EntryKind linkKind = StatEntry(other + "dangling").kind;
  const bool noTemp = NoTemporaryNames(other);
  RemoveTestFolder(other);

  EXPECT_TRUE(movedTree && movedFile && movedLink);
  EXPECT_EQ(treeAfter, treeBefore);
  EXPECT_EQ(content, "single file");
  EXPECT_EQ(single.mode, 0604u);
  EXPECT_EQ(single.mtime.tv_sec, 1234567890);
  EXPECT_EQ(single.mtime.tv_nsec, 987654321);
  EXPECT_EQ(linkKind, EntryKind::Link);
  EXPECT_TRUE(noTemp);
  EXPECT_EQ(RelativeEntries(from), std::vector<std::string>{});
}

TEST(MoveEntry, KeepsTheSourceWhenACrossDeviceCopyFails) {
  const std::string other = OtherFileSystemFolder();
  if (other.empty()) GTEST_SKIP() << "no second file system (/dev/shm) to move to";
  const std::string from = MakeTempFolder("from");
  WriteFile(from + "tree/a", "a");
  mkfifo((from + "tree/pipe").c_str(), 0644);
  WriteFile(from + "taken", "mine");
  WriteFile(other + "taken", "theirs");
  const std::string before = ListTree(from);
  const bool movedTree = MoveEntry(from + "tree", other + "tree");
  const bool movedTaken = MoveEntry(from + "taken", other + "taken");
  const std::vector<std::string> otherEntries = RelativeEntries(other);
  const std::string theirs = ReadFile(other + "taken");
  RemoveTestFolder(other);

  EXPECT_FALSE(movedTree);
  EXPECT_FALSE(movedTaken);
  EXPECT_EQ(ListTree(from), before);
  EXPECT_EQ(otherEntries, std::vector<std::string>{"taken"});
  EXPECT_EQ(theirs, "theirs");
}

}  // namespace
}  // namespace dorvalin::platform
