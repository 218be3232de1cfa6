#include "transfer/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace dorvalin {
namespace {

using testing::MakeTempFolder;
using testing::ReadFile;
using testing::WriteFile;

std::string Pattern(size_t size) {
  std::string content(size, '\0');
  for (size_t i = 0; i < size; ++i) content[i] = char('a' + (i * 31 + i / 1000) % 26);
  return content;
}

TEST(FileExists, TrueForAnythingAtThePath) {
  const std::string root = MakeTempFolder("exists");
  WriteFile(root + "file", "x");
  testing::MakeFolder(root + "folder");
  symlink("nowhere", (root + "dangling").c_str());
  const std::vector<std::pair<std::string, bool>> cases = {
      {root + "file", true},      {root + "folder", true},     {root + "folder/", true},
      {root + "dangling", true},  {root + "missing", false},   {root + "file/x", false},
      {"", false},
  };
  for (const auto& [path, exists] : cases) EXPECT_EQ(FileExists(path), exists) << path;
}

TEST(FileSize, IsExactBeyondFourGibibytesWhateverTheSetting) {
  const std::string root = MakeTempFolder("size");
  WriteFile(root + "small", "12345");
  testing::MakeFolder(root + "folder");
  const std::string big = root + "big";
  const int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  const bool sized = ftruncate(fd, 5368709120LL) == 0;  // sparse: no real 5 GiB written
  close(fd);
  if (!sized) GTEST_SKIP() << "this file system cannot hold a 5 GiB sparse file";
  EXPECT_EQ(FileSize(big, true), 5368709120ull);
  EXPECT_EQ(FileSize(big, false), 5368709120ull);
  EXPECT_EQ(FileSize(root + "small"), 5u);
  EXPECT_EQ(FileSize(root + "folder"), 0u);
  EXPECT_EQ(FileSize(root + "missing"), 0u);
}

TEST(ReadBlock, ReadsAtOneBasedPositionsAndContinuesFromTheLastRead) {
  const std::string root = MakeTempFolder("read");
  const std::string content = Pattern(4194304 + 16);
  WriteFile(root + "file", content);
  FileHandle handle = OpenForRead(root + "file");
  ASSERT_TRUE(handle.IsOpen());
  std::vector<char> buffer(10);

  EXPECT_EQ(ReadBlock(handle, buffer, 4194305), 10);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), content.substr(4194304, 10));
  EXPECT_EQ(handle.ReadPosition, 4194314u);

  EXPECT_EQ(ReadBlock(handle, buffer, 0), 6);  // continues, and is short at the end
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 6), content.substr(4194314, 6));
  EXPECT_EQ(handle.ReadPosition, content.size());
  EXPECT_EQ(ReadBlock(handle, buffer, -1), 0);

  EXPECT_EQ(ReadBlock(handle, buffer, 1), 10);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), content.substr(0, 10));
  CloseFile(handle);
  EXPECT_FALSE(handle.IsOpen());
  EXPECT_EQ(handle.ReadPosition, 0u);
  EXPECT_EQ(ReadBlock(handle, buffer, 1), -1);
}

TEST(ReadBlock, ReportsAFailedReadAndKeepsThePosition) {
  const std::string root = MakeTempFolder("readerror");
  FileHandle handle;
  handle.fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);  // pread on a folder fails
  ASSERT_GE(handle.fd, 0);
  handle.ReadPosition = 7;
  std::vector<char> buffer(4);
  EXPECT_EQ(ReadBlock(handle, buffer, 0), -1);
  EXPECT_EQ(handle.ReadPosition, 7u);
  CloseFile(handle);
}

TEST(WriteBlock, WritesAtTheGivenPositionNotWhereTheReadStopped) {
  const std::string root = MakeTempFolder("write");
  WriteFile(root + "file", "0123456789");
  FileHandle handle = OpenForWrite(root + "file");
  ASSERT_TRUE(handle.IsOpen());
  std::vector<char> buffer(4);
  ASSERT_EQ(ReadBlock(handle, buffer, 5), 4);
  EXPECT_TRUE(WriteBlock(handle, "WXYZ", 4, 5));
  EXPECT_EQ(handle.WritePosition, 8u);
  EXPECT_EQ(handle.ReadPosition, 8u);
  EXPECT_FALSE(WriteBlock(handle, "!", 1, 0));  // a write must say where
  CloseFile(handle);
  EXPECT_EQ(ReadFile(root + "file"), "0123WXYZ89");
}

TEST(OpenForWrite, CreatesAMissingFileButNeverWritesThroughALink) {
  const std::string root = MakeTempFolder("openwrite");
  WriteFile(root + "file", "keep");
  symlink("file", (root + "link").c_str());
  FileHandle created = OpenForWrite(root + "new");
  ASSERT_TRUE(created.IsOpen());
  EXPECT_TRUE(WriteBlock(created, "abc", 3, 1));
  CloseFile(created);
  EXPECT_EQ(ReadFile(root + "new"), "abc");

  FileHandle viaLink = OpenForWrite(root + "link");
  EXPECT_FALSE(viaLink.IsOpen());
  EXPECT_FALSE(WriteBlock(viaLink, "x", 1, 1));
  EXPECT_EQ(ReadFile(root + "file"), "keep");
}

}  // namespace
}  // namespace dorvalin
