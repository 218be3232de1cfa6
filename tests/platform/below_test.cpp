// Entries below held roots: a folder on the way that became a link, or went, fails every
// operation on its entries, and nothing outside the tree is touched; a root that is a link is
// followed once and held.

#include <errno.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/below.h"
#include "platform/fs.h"
#include "platform/links.h"
#include "platform/shell_ops.h"
#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

using testing::ListTree;
using testing::MakeTempFolder;
using testing::ReadFile;
using testing::WriteFile;

struct Op {
  const char* what;
  std::function<bool(const std::string& path)> run;  // acts on "victim/x" below the root
};

const timespec kTime{1000000000, 0};

const Op kOps[] = {
    {"stat", [](const std::string& p) { return StatEntry(p).Exists(); }},
    {"stat following", [](const std::string& p) { return StatFollow(p).Exists(); }},
    {"open for reading",
     [](const std::string& p) {
       const OpenResult r = OpenFileForRead(p);
       CloseFd(r.fd);
       return r.ok();
     }},
    {"open for writing",
     [](const std::string& p) {
       const OpenResult r = OpenFileForWrite(p + ".new");
       CloseFd(r.fd);
       return r.ok();
     }},
    {"create",
     [](const std::string& p) {
       const OpenResult r = CreateNewFile(p + ".created", 0644);
       CloseFd(r.fd);
       return r.ok();
     }},
    {"stamp", [](const std::string& p) { return SetTimes(p, kTime, kTime); }},
    {"permissions", [](const std::string& p) { return SetPermissions(p, 0600); }},
    {"make folder", [](const std::string& p) { return MakeFolder(p + ".dir", 0755); }},
    {"make folders", [](const std::string& p) { return MakeSureDirectoryPathExists(p + ".a/b/"); }},
    {"link", [](const std::string& p) { return MakeLink("x", p + ".lnk"); }},
    {"rename", [](const std::string& p) { return RenameNoReplace(p, p + ".renamed"); }},
    {"remove", [](const std::string& p) { return RemoveOwnFile(p) && !StatEntry(p).Exists(); }},
    {"trash", [](const std::string& p) { return MoveToTrash(p); }},
    {"copy", [](const std::string& p) { return CopyEntry(p, p + ".copy"); }},
    {"move", [](const std::string& p) { return MoveEntry(p, p + ".moved"); }},
    {"list",
     [](const std::string& p) {
       std::vector<DirEntry> names;
       int error = 0;
       return ListFolder(p.substr(0, p.rfind('/')), names, error);
     }},
    {"unnamed file",
     [](const std::string& p) {
       const OpenResult r = OpenUnnamedBeside(p);
       const bool linked = r.ok() && LinkUnnamed(r.fd, p + ".unnamed");
       CloseFd(r.fd);
       return linked;
     }},
};

class BelowHeldRoot : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { detail::UseWalkOnly(GetParam()); }
  void TearDown() override { detail::UseWalkOnly(false); }
};

TEST_P(BelowHeldRoot, AFolderThatBecameALinkFailsEveryOperationAndTouchesNothingOutside) {
  for (const Op& op : kOps) {
    const std::string root = MakeTempFolder("root"), outside = MakeTempFolder("outside");
    WriteFile(root + "victim/x", "inside");
    WriteFile(outside + "x", "outside");
    HeldRoots roots;
    roots.Hold({root});
    // Reached once, so that a folder held from before the swap could be used by mistake.
    ASSERT_TRUE(StatEntry(root + "victim/x").Exists()) << op.what;
    ASSERT_EQ(rename((root + "victim").c_str(), (root + "away").c_str()), 0);
    ForgetOpenFolders();
    ASSERT_EQ(symlink(outside.c_str(), (root + "victim").c_str()), 0);
    const std::string before = ListTree(outside);
    errno = 0;
    EXPECT_FALSE(op.run(root + "victim/x")) << op.what;
    EXPECT_EQ(ListTree(outside), before) << op.what;
    EXPECT_EQ(ReadFile(root + "away/x"), "inside") << op.what;
  }
}

TEST_P(BelowHeldRoot, AnEntryBelowALinkIsAnErrorAndBelowAGoneFolderMissing) {
  const std::string root = MakeTempFolder("root"), outside = MakeTempFolder("outside");
  WriteFile(outside + "x", "outside");
  WriteFile(root + "file", "a file");
  ASSERT_EQ(symlink(outside.c_str(), (root + "link").c_str()), 0);
  HeldRoots roots;
  roots.Hold({root});
  const FileStatus below = StatEntry(root + "link/x");
  EXPECT_EQ(below.kind, EntryKind::Error);
  EXPECT_EQ(below.error, ELOOP);
  EXPECT_EQ(StatEntry(root + "link").kind, EntryKind::Link);  // the link itself is an entry
  EXPECT_EQ(StatEntry(root + "gone/x").kind, EntryKind::Missing);
  EXPECT_EQ(StatEntry(root + "file/x").kind, EntryKind::Missing);  // ENOTDIR, as lstat says
  EXPECT_EQ(StatEntry(root + "file").size, 6u);
  roots.Release();
  // Outside every held root a path is a path again.
  EXPECT_EQ(StatEntry(root + "link/x").kind, EntryKind::File);
}

TEST_P(BelowHeldRoot, ARootThatIsALinkIsFollowedOnceAndHeld) {
  const std::string top = MakeTempFolder("top");
  WriteFile(top + "first/x", "first");
  WriteFile(top + "second/x", "second");
  const std::string root = top + "root";
  ASSERT_EQ(symlink("first", root.c_str()), 0);
  HeldRoots roots;
  roots.Hold({root + "/"});
  ASSERT_EQ(unlink(root.c_str()), 0);
  ASSERT_EQ(symlink("second", root.c_str()), 0);
  const OpenResult in = OpenFileForRead(root + "/x");
  ASSERT_TRUE(in.ok());
  char text[8] = {};
  EXPECT_EQ(ReadAt(in.fd, text, sizeof text - 1, 0), 5);
  CloseFd(in.fd);
  EXPECT_STREQ(text, "first");
  const OpenResult out = CreateNewFile(root + "/new", 0644);
  ASSERT_TRUE(out.ok());
  CloseFd(out.fd);
  EXPECT_TRUE(testing::Exists(top + "first/new"));
  EXPECT_FALSE(testing::Exists(top + "second/new"));
}

TEST_P(BelowHeldRoot, FoldersAreMadeOneByOneBelowTheRootButNeverThroughALink) {
  const std::string root = MakeTempFolder("root"), outside = MakeTempFolder("outside");
  ASSERT_EQ(symlink(outside.c_str(), (root + "link").c_str()), 0);
  HeldRoots roots;
  roots.Hold({root});
  EXPECT_TRUE(MakeSureDirectoryPathExists(root + "a/b/c/file"));
  EXPECT_EQ(StatEntry(root + "a/b/c").kind, EntryKind::Folder);
  EXPECT_FALSE(MakeSureDirectoryPathExists(root + "link/b/c/file"));
  EXPECT_TRUE(testing::RelativeEntries(outside).empty());
}

TEST_P(BelowHeldRoot, AFolderHeldOpenIsForgottenAfterOurOwnRename) {
  const std::string root = MakeTempFolder("root");
  WriteFile(root + "a/x", "x");
  HeldRoots roots;
  roots.Hold({root});
  ASSERT_TRUE(StatEntry(root + "a/x").Exists());
  ASSERT_TRUE(RenameNoReplace(root + "a", root + "b"));
  EXPECT_EQ(StatEntry(root + "a/x").kind, EntryKind::Missing);
  EXPECT_TRUE(StatEntry(root + "b/x").Exists());
}

INSTANTIATE_TEST_SUITE_P(Resolve, BelowHeldRoot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Walk") : std::string("Openat2");
                         });

}  // namespace
}  // namespace dorvalin::platform
