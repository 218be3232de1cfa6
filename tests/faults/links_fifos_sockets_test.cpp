// Symbolic links and special files in both trees: a link loop, links to a folder outside the
// trees, a link on one side where the other has a folder, a dangling link, a FIFO and a socket.
// Links are copied and trashed as links, never followed; FIFOs and sockets are not listed and never
// opened; every run ends (the program is started with a guard against a hang), and nothing
// outside the two trees changes.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

void MakeLink(const std::string& to, const std::string& at) {
  ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0) << at;
}

void MakeFifo(const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0) << at; }

void MakeSocket(const std::string& at) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(at.size(), sizeof address.sun_path) << at;
  memcpy(address.sun_path, at.c_str(), at.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << at;
  close(fd);  // the socket file stays
}

std::string LinkText(const std::string& path) {
  char text[4096];
  const ssize_t n = readlink(path.c_str(), text, sizeof text);
  return n < 0 ? "<no link>" : std::string(text, size_t(n));
}

char Kind(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return '-';
  return S_ISLNK(st.st_mode) ? 'l' : S_ISFIFO(st.st_mode) ? 'p' : S_ISSOCK(st.st_mode) ? 's'
         : S_ISDIR(st.st_mode) ? 'd' : 'f';
}

class LinksAndSpecialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short folder names: a socket's path must fit in 108 bytes.
    source = MakeTempFolder("s");
    target = MakeTempFolder("t");
    outside = MakeTempFolder("o");
    WriteFile(outside + "keep.txt", "outside the trees");
    WriteFile(source + "file.txt", "a plain file");
    WriteFile(source + "sub/s.txt", "in a folder the target has as a link");
    WriteFile(source + "at-fifo.txt", "the target has a FIFO here");
    MakeLink("loop", source + "loop");
    MakeLink("b", source + "a");
    MakeLink("a", source + "b");
    MakeLink(StripSlash(outside), source + "out");
    MakeLink("/nonexistent-dorvalin/x", source + "dangling");
    MakeFifo(source + "fifo");
    MakeSocket(source + "sock");
    MakeLink(StripSlash(outside), target + "sub");
    MakeFifo(target + "at-fifo.txt");
    outsideBefore = ListTree(outside);
  }

  static std::string StripSlash(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

  ProgramResult Run(const std::string& action) {
    ProgramOptions options;
    options.timeoutSeconds = 30;
    return RunProgram({source, target, action, "--run", "--hide"}, options);
  }

  void ExpectEndedAndOutsideUntouched(const ProgramResult& result) {
    ASSERT_FALSE(result.timedOut) << "the run hung";
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(CountLines(ReadFile(LogPath()), "Done."), 1);
    EXPECT_EQ(ListTree(outside), outsideBefore);
    EXPECT_EQ(LinkText(target + "sub"), StripSlash(outside));
    EXPECT_EQ(Kind(target + "at-fifo.txt"), 'p');
  }

  std::string source, target, outside, outsideBefore;
};

TEST_F(LinksAndSpecialsTest, PublishCopiesLinksAsLinksAndNeverWritesThroughOne) {
  const ProgramResult result = Run("--publish");
  ExpectEndedAndOutsideUntouched(result);
  // The file under the linked folder and the file at the FIFO are refused, nothing else.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Copy Failed: " + target + "sub/s.txt\nFrom: " + source + "sub/s.txt\n" +
                            "Copy Failed: " + target + "at-fifo.txt\nFrom: " + source +
                            "at-fifo.txt\n");
  EXPECT_EQ(ReadFile(target + "file.txt"), "a plain file");
  for (const char* name : {"loop", "a", "b", "out", "dangling"}) {
    EXPECT_EQ(Kind(target + name), 'l') << name;
    EXPECT_EQ(LinkText(target + name), LinkText(source + name)) << name;
  }
  EXPECT_EQ(Kind(target + "fifo"), '-');
  EXPECT_EQ(Kind(target + "sock"), '-');
  // A second run finds the links equal.
  const ProgramResult again = Run("--publish");
  ExpectEndedAndOutsideUntouched(again);
  EXPECT_EQ(again.out.rfind("Done.  0 bytes written in 0 Files", 0), 0u) << again.out;
}

TEST_F(LinksAndSpecialsTest, RefreshTrashesTargetOnlyLinksAsLinksAndLeavesSpecialFiles) {
  MakeLink("loop2", target + "loop2");
  MakeLink(StripSlash(outside), target + "out2");
  MakeLink(outside + "keep.txt", target + "to-outside-file");
  MakeLink("/nonexistent-dorvalin/y", target + "dangling2");
  MakeFifo(target + "fifo2");
  MakeSocket(target + "sock2");
  const ProgramResult result = Run("--refresh");
  ExpectEndedAndOutsideUntouched(result);
  EXPECT_EQ(result.exitCode, 1) << result.err;  // the two refused copies of the main pass
  EXPECT_EQ(CountLines(result.err, "Delete Failed: "), 0) << result.err;
  const std::string trash = EnvOr("XDG_DATA_HOME", "") + "/Trash/files/";
  for (const char* name : {"loop2", "out2", "to-outside-file", "dangling2"}) {
    EXPECT_EQ(Kind(target + name), '-') << name;
    EXPECT_EQ(Kind(trash + name), 'l') << name;
  }
  EXPECT_EQ(LinkText(trash + "out2"), StripSlash(outside));
  // FIFOs and sockets are not listed: they stay, unopened.
  EXPECT_EQ(Kind(target + "fifo2"), 'p');
  EXPECT_EQ(Kind(target + "sock2"), 's');
  // The links the main pass copied stay.
  EXPECT_EQ(LinkText(target + "loop"), "loop");
}

TEST_F(LinksAndSpecialsTest, SyncBringsBackLinksAndNeverWritesThroughALinkInTheSource) {
  MakeLink("../elsewhere", target + "back-link");
  MakeFifo(target + "fifo2");
  // The source has a link where the target has a folder: the target's file must not be copied
  // through it into the outside folder.
  MakeLink(StripSlash(outside), source + "linked");
  WriteFile(target + "linked/x.txt", "in the target's real folder");
  const ProgramResult result = Run("--sync");
  ExpectEndedAndOutsideUntouched(result);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("Copy Failed: " + source + "linked/x.txt\nFrom: " + target +
                            "linked/x.txt\n"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(Exists(outside + "x.txt"));
  EXPECT_EQ(LinkText(source + "back-link"), "../elsewhere");
  EXPECT_EQ(Kind(source + "fifo2"), '-');
  EXPECT_EQ(Kind(target + "fifo"), '-');
  EXPECT_EQ(LinkText(source + "linked"), StripSlash(outside));
  EXPECT_EQ(LinkText(target + "loop"), "loop");
}

}  // namespace
}  // namespace dorvalin::testing
