#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "platform/fs.h"
#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

using testing::MakeTempFolder;
using testing::ReadFile;
using testing::WriteFile;

TEST(OpenFile, RefusesEverythingButARegularFile) {
  const std::string root = MakeTempFolder("open");
  WriteFile(root + "file", "content");
  symlink("file", (root + "link").c_str());
  symlink("created-through-link", (root + "dangling").c_str());
  testing::MakeFolder(root + "folder");
  mkfifo((root + "fifo").c_str(), 0644);
  for (const char* name : {"link", "dangling", "folder", "fifo"}) {
    SCOPED_TRACE(name);
    // In a child, so that an open that blocks on the FIFO fails the test instead of hanging it.
    const std::string path = root + name;
    const auto opened = [](const OpenResult& result) {
      return std::string(result.ok() ? "opened" : "refused");
    };
    EXPECT_EQ(testing::InChild([&] { return opened(OpenFileForWrite(path)); }, false, 0, 20),
              "refused");
    EXPECT_EQ(testing::InChild([&] { return opened(OpenFileForRead(path)); }, false, 0, 20),
              "refused");
    const OpenResult result = OpenFileForWrite(path);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error, 0);
  }
  EXPECT_EQ(ReadFile(root + "file"), "content");
  EXPECT_FALSE(testing::Exists(root + "created-through-link"));
  EXPECT_EQ(StatEntry(root + "fifo").kind, EntryKind::Special);
}

TEST(OpenFile, CreatesAMissingFileClosedOnExec) {
  const std::string root = MakeTempFolder("create");
  const OpenResult created = OpenFileForWrite(root + "new");
  ASSERT_TRUE(created.ok());
  EXPECT_NE(fcntl(created.fd, F_GETFD) & FD_CLOEXEC, 0);
  CloseFd(created.fd);
  EXPECT_EQ(StatEntry(root + "new").mode, 0600u);

  const OpenResult again = CreateNewFile(root + "new", 0600);
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.error, EEXIST);
}

TEST(ReadAtWriteAt, MoveExactlyTheBytesAsked) {
  const std::string root = MakeTempFolder("rw");
  WriteFile(root + "file", "0123456789");
  const OpenResult file = OpenFileForWrite(root + "file");
  ASSERT_TRUE(file.ok());
  char buffer[16] = {};
  EXPECT_EQ(ReadAt(file.fd, buffer, 4, 2), 4);
  EXPECT_EQ(std::string(buffer, 4), "2345");
  EXPECT_EQ(ReadAt(file.fd, buffer, 16, 7), 3);  // short at the end of the file
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(ReadAt(file.fd, buffer, 16, 50), 0);
  EXPECT_TRUE(WriteAt(file.fd, "ab", 2, 12));  // beyond the end: a hole of zero bytes
  EXPECT_TRUE(Truncate(file.fd, 13));
  EXPECT_TRUE(FlushFd(file.fd));
  CloseFd(file.fd);
  EXPECT_EQ(ReadFile(root + "file"), std::string("0123456789\0\0a", 13));
  EXPECT_EQ(ReadAt(-1, buffer, 4, 0), -1);
  EXPECT_FALSE(WriteAt(-1, "x", 1, 0));
}

// Copies `content` from a file in `from` to a file in `to` with CopyRange.
std::string CopyWithRange(const std::string& from, const std::string& to,
                          const std::string& content, size_t length, bool withScratch,
                          bool& ok) {
  WriteFile(from + "source", content);
  const OpenResult in = OpenFileForRead(from + "source");
  const OpenResult out = CreateNewFile(to + "copy", 0600);
  std::vector<char> scratch(length);
  ok = in.ok() && out.ok() &&
       CopyRange(in.fd, out.fd, 0, length, withScratch ? scratch.data() : nullptr);
  CloseFd(in.fd);
  CloseFd(out.fd);
  const std::string copied = ReadFile(to + "copy");
  unlink((to + "copy").c_str());
  return copied;
}

std::string SharedMemoryFolder() {
  char pattern[] = "/dev/shm/dorvalin-test-XXXXXX";
  if (!mkdtemp(pattern)) return "";
  return std::string(pattern) + "/";
}

TEST(CopyRange, CopiesWithinAndAcrossFileSystems) {
  std::string content(3 * 1024 * 1024 + 7, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7 + i / 4096);
  const std::string here = MakeTempFolder("range");
  const std::string shm = SharedMemoryFolder();
  struct Case {
    std::string from, to;
    bool scratch;
  };
  std::vector<Case> cases = {{here, here, true}, {here, here, false}};
  if (!shm.empty()) cases.push_back({here, shm, true});
  if (!shm.empty()) cases.push_back({shm, here, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    bool ok = false;
    EXPECT_EQ(CopyWithRange(c.from, c.to, content, content.size(), c.scratch, ok), content);
    EXPECT_TRUE(ok);
    // A source shorter than asked is a failure, not a success with fewer bytes.
    EXPECT_EQ(CopyWithRange(c.from, c.to, "short", 100, c.scratch, ok), "short");
    EXPECT_FALSE(ok);
  }
  if (!shm.empty()) {
    unlink((shm + "source").c_str());
    rmdir(shm.c_str());
  }
}

TEST(RenameNoReplace, NeverReplacesAnExistingEntry) {
  const std::string root = MakeTempFolder("rename");
  WriteFile(root + "a", "A");
  WriteFile(root + "b", "B");
  WriteFile(root + "folder/inside", "x");
  testing::MakeFolder(root + "emptyFolder");
  symlink("folder", (root + "link").c_str());
  EXPECT_FALSE(RenameNoReplace(root + "a", root + "b"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(RenameNoReplace(root + "folder/", root + "emptyFolder/"));
  EXPECT_EQ(ReadFile(root + "a"), "A");
  EXPECT_EQ(ReadFile(root + "b"), "B");
  EXPECT_EQ(ReadFile(root + "folder/inside"), "x");

  EXPECT_TRUE(RenameNoReplace(root + "a", root + "c"));
  EXPECT_EQ(ReadFile(root + "c"), "A");
  EXPECT_FALSE(testing::Exists(root + "a"));
  // With a separator, the link itself is renamed, not the folder it points to.
  EXPECT_TRUE(RenameNoReplace(root + "link/", root + "renamedLink/"));
  EXPECT_EQ(StatEntry(root + "renamedLink").kind, EntryKind::Link);
  EXPECT_EQ(StatEntry(root + "folder").kind, EntryKind::Folder);
}

TEST(RenameNoReplace, SaysWhenTheTargetIsOnAnotherFileSystem) {
  const std::string shm = SharedMemoryFolder();
  if (shm.empty()) GTEST_SKIP() << "no /dev/shm here";
  const std::string root = MakeTempFolder("xdev");
  WriteFile(root + "a", "A");
  const bool renamed = RenameNoReplace(root + "a", shm + "a");
  const int error = errno;
  unlink((shm + "a").c_str());
  rmdir(shm.c_str());
  if (DeviceOf(root) == DeviceOf("/dev/shm")) GTEST_SKIP() << "/dev/shm is not another fs";
  EXPECT_FALSE(renamed);
  EXPECT_EQ(error, EXDEV);
  EXPECT_EQ(ReadFile(root + "a"), "A");
}

TEST(RemoveOwnFile, RemovesALinkAndNotWhatItPointsTo) {
  const std::string root = MakeTempFolder("remove");
  WriteFile(root + "file", "x");
  symlink("file", (root + "link").c_str());
  EXPECT_TRUE(RemoveOwnFile(root + "link"));
  EXPECT_FALSE(testing::Exists(root + "link"));
  EXPECT_EQ(ReadFile(root + "file"), "x");
}

TEST(SyncFileSystemOf, SyncsThroughTheEntryOrItsFolder) {
  const std::string root = MakeTempFolder("sync");
  WriteFile(root + "file", "x");
  mkfifo((root + "fifo").c_str(), 0644);
  EXPECT_TRUE(SyncFileSystemOf(root));
  EXPECT_TRUE(SyncFileSystemOf(root + "file"));
  EXPECT_TRUE(SyncFileSystemOf(root + "fifo"));
  EXPECT_TRUE(SyncFileSystemOf(root + "not-yet-there"));
  EXPECT_FALSE(SyncFileSystemOf(root + "missing/not-yet-there"));
}

}  // namespace
}  // namespace dorvalin::platform
