// The scan over what a real Linux tree can hold: links, special files, odd names, folders that
// cannot be read and paths longer than the system allows.

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/child_process.h"
#include "engine/folder_scan.h"
#include "engine/scan_test_util.h"
#include "support/temp_tree.h"

namespace dorvalin {
namespace {

using testing::MakeFolder;
using testing::MakeTempFolder;
using testing::RecordingObserver;
using testing::Relative;
using testing::Sorted;
using testing::WriteFile;
using Entries = std::vector<std::string>;

EntryList Scan(const std::string& path, RecordingObserver& observer) {
  bool recurse = true;
  return ScanFolder(path, "", true, nullptr, recurse, observer);
}

TEST(FolderScanFs, LinksAreEntriesAndNeverFollowed) {
  const std::string root = MakeTempFolder();
  const std::string outside = MakeTempFolder("outside");
  WriteFile(outside + "far.txt", "");
  WriteFile(root + "sub/f", "");
  ASSERT_EQ(symlink("..", (root + "sub/up").c_str()), 0);  // a loop back to the root
  ASSERT_EQ(symlink(outside.c_str(), (root + "out").c_str()), 0);
  ASSERT_EQ(symlink("f", (root + "sub/to-file").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (root + "dangling").c_str()), 0);
  RecordingObserver observer;
  EXPECT_EQ(Sorted(Relative(Scan(root, observer), root)),
            (Entries{"dangling", "out", "sub/", "sub/f", "sub/to-file", "sub/up"}));
  EXPECT_TRUE(observer.unreadable.empty());
}

TEST(FolderScanFs, SpecialFilesAreLeftOut) {
  const std::string root = MakeTempFolder();
  WriteFile(root + "plain", "");
  ASSERT_EQ(mkfifo((root + "fifo").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string sockPath = root + "sock";
  ASSERT_LT(sockPath.size(), sizeof address.sun_path);
  sockPath.copy(address.sun_path, sockPath.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  RecordingObserver observer;
  EXPECT_EQ(Relative(Scan(root, observer), root), (Entries{"plain"}));
  close(sock);
}

TEST(FolderScanFs, NamesAreKeptByteForByte) {
  const std::string root = MakeTempFolder();
  const std::string names[] = {"\xff\xfe", "line\nfeed", "back\\slash", " blank ", "\xc3\xa9t\xc3\xa9",
                               ".hidden"};
  for (const std::string& name : names) WriteFile(root + "d\x80/" + name, "");
  RecordingObserver observer;
  Entries expected = {"d\x80/"};
  for (const std::string& name : names) expected.push_back("d\x80/" + name);
  EXPECT_EQ(Sorted(Relative(Scan(root, observer), root)), Sorted(expected));
}

TEST(FolderScanFs, ARootThatIsALinkIsFollowed) {
  const std::string real = MakeTempFolder("real");
  WriteFile(real + "sub/f", "");
  WriteFile(real + "g", "");
  const std::string link = testing::TestRoot() + "/rootlink";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  for (const std::string& root : {link, link + "/"}) {
    RecordingObserver observer;
    EXPECT_EQ(Relative(Scan(root, observer), link + "/"), (Entries{"sub/", "sub/f", "g"}));
  }
}

TEST(FolderScanFs, MissingRootIsEmptyWithoutComplaint) {
  const std::string root = MakeTempFolder();
  WriteFile(root + "file", "");
  for (const std::string& path : {root + "missing", root + "file", root + "missing/*.txt"}) {
    RecordingObserver observer;
    EXPECT_TRUE(Scan(path, observer).empty()) << path;
    EXPECT_TRUE(observer.unreadable.empty()) << path;
  }
}

// What a scan gave, as text: the sorted entries, then the unreadable folders, relative to `root`.
std::string Describe(const EntryList& entries, const RecordingObserver& observer,
                     const std::string& root) {
  std::string seen;
  for (const std::string& entry : Sorted(Relative(entries, root))) seen += entry + "\n";
  for (const auto& [folder, error] : observer.unreadable)
    seen += "unreadable " + Relative(EntryList{folder}, root)[0] + " " + std::to_string(error) + "\n";
  return seen;
}

TEST(FolderScanFs, AnUnreadableFolderIsReported) {
  const std::string root = MakeTempFolder();
  WriteFile(root + "a.txt", "");
  WriteFile(root + "locked/x.txt", "");
  WriteFile(root + "open/y.txt", "");
  ASSERT_EQ(chmod((root + "locked").c_str(), 0), 0);
  const std::string seen = testing::InChild(
      [&] {
        RecordingObserver below, top;
        const std::string whole = Describe(Scan(root, below), below, root);
        return whole + "--\n" + Describe(Scan(root + "locked", top), top, root);
      },
      /*unprivileged=*/true);
  const std::string denied = "unreadable locked/ " + std::to_string(EACCES) + "\n";
  EXPECT_EQ(seen, "a.txt\nlocked/\nopen/\nopen/y.txt\n" + denied + "--\n" + denied);
}

TEST(FolderScanFs, PathsLongerThanTheSystemAllowsEndTheBranch) {
  const std::string root = MakeTempFolder();
  WriteFile(root + "top.txt", "");
  // A chain d/d/d/... of more than PATH_MAX bytes, built relative to each new folder.
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const int levels = PATH_MAX / 2 + 50;
  for (int i = 0; i < levels; ++i) {
    ASSERT_EQ(mkdirat(fd, "d", 0755), 0) << i;
    const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(next, 0) << i;
    close(fd);
    fd = next;
  }
  close(fd);
  RecordingObserver observer;
  const EntryList entries = Scan(root, observer);
  ASSERT_EQ(observer.unreadable.size(), 1u);
  const auto& [folder, error] = observer.unreadable[0];
  EXPECT_EQ(error, ENAMETOOLONG);
  EXPECT_GE(folder.size(), static_cast<size_t>(PATH_MAX));
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2], folder) << "the last folder reached is listed";
  EXPECT_EQ(entries.back(), root + "top.txt");
  for (size_t i = 0; i + 1 < entries.size(); ++i)
    EXPECT_EQ(entries[i].size(), root.size() + 2 * (i + 1)) << "one folder per level, in order";
}

}  // namespace
}  // namespace dorvalin
