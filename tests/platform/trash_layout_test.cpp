// The trash as the freedesktop.org Trash specification asks, on the home trash and on a mounted
// volume's own trash: for every trashed entry exactly one files/NAME (a folder whole, a link as
// a link) and one info/NAME.trashinfo whose Path, percent-decoded, names where the entry was
// (absolute in the home trash, relative to the volume's top in a volume trash) and whose
// DeletionDate is the local time of the deletion. A file manager restores from these alone.

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/below.h"
#include "platform/shell_ops.h"
#include "support/ext4_mount.h"
#include "support/percent_decoded.h"
#include "support/temp_tree.h"

namespace dorvalin::platform {
namespace {

using testing::MakeTempFolder;
using testing::ReadFile;
using testing::WriteFile;

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (dir) closedir(dir);
  return names;
}

// What one trashed entry left: its name in files/ and what its .trashinfo says.
struct Trashed {
  std::string path;  // Path, decoded
  time_t deleted = 0;
};

// Reads a whole trash, checking that files/ and info/ pair up and that every .trashinfo has the
// exact form. Keyed by the name in files/.
std::map<std::string, Trashed> ReadTrash(const std::string& trash) {
  std::map<std::string, Trashed> entries;
  const std::vector<std::string> files = Names(trash + "files"), infos = Names(trash + "info");
  EXPECT_EQ(files.size(), infos.size()) << trash;
  static const std::regex kForm(
      "\\[Trash Info\\]\nPath=([A-Za-z0-9/._~%-]+)\nDeletionDate=(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)\n");
  for (const std::string& name : files) {
    const std::string info = ReadFile(trash + "info/" + name + ".trashinfo");
    std::smatch match;
    if (!std::regex_match(info, match, kForm)) {
      ADD_FAILURE() << "info of " << name << ": " << info;
      continue;
    }
    struct tm local = {};
    strptime(match[2].str().c_str(), "%Y-%m-%dT%H:%M:%S", &local);
    local.tm_isdst = -1;
    entries[name] = {testing::PercentDecoded(match[1].str()), mktime(&local)};
  }
  return entries;
}

char Kind(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return '-';
  return S_ISLNK(st.st_mode) ? 'l' : S_ISDIR(st.st_mode) ? 'd' : 'f';
}

// Every kind of entry and awkward name the trash must take, made in `folder`.
struct Entry {
  std::string name;
  char kind;
};
std::vector<Entry> MakeEntries(const std::string& folder, bool links) {
  std::vector<Entry> entries = {{"plain.txt", 'f'},
                                {"a folder", 'd'},
                                {"line\nfeed", 'f'},
                                {"not utf-8 \xFF\xFE", 'f'},
                                {std::string(255, 'n'), 'f'},
                                {"100% done?#&=", 'f'}};
  for (const Entry& e : entries) {
    if (e.kind == 'd') WriteFile(folder + e.name + "/inner/deep.txt", "deep in " + e.name);
    else WriteFile(folder + e.name, "content of " + e.name);
  }
  if (links) {
    WriteFile(folder + "pointed.txt", "pointed to");
    symlink("pointed.txt", (folder + "a link").c_str());
    symlink("../nowhere", (folder + "dangling").c_str());
    entries.push_back({"a link", 'l'});
    entries.push_back({"dangling", 'l'});
  }
  return entries;
}

// Trashes every entry of `folder` made by MakeEntries and checks the trash against them;
// `named` is how the trash's Path names `folder`.
void TrashAndCheck(const std::string& folder, const std::string& trash, const std::string& named,
                   bool links) {
  const std::vector<Entry> entries = MakeEntries(folder, links);
  const time_t before = time(nullptr);
  for (const Entry& e : entries) EXPECT_TRUE(MoveToTrash(folder + e.name)) << e.name;
  // The same name again goes in under another name.
  WriteFile(folder + "plain.txt", "second plain");
  EXPECT_TRUE(MoveToTrash(folder + "plain.txt"));
  const time_t after = time(nullptr);

  const std::map<std::string, Trashed> trashed = ReadTrash(trash);
  std::map<std::string, std::string> byPath;  // Path -> name in files/
  for (const auto& [name, t] : trashed) {
    EXPECT_GE(t.deleted, before - 1) << name;
    EXPECT_LE(t.deleted, after + 1) << name;
    if (t.path == named + "plain.txt" && ReadFile(trash + "files/" + name) == "second plain")
      continue;
    byPath[t.path] = name;
  }
  for (const Entry& e : entries) {
    ASSERT_EQ(byPath.count(named + e.name), 1u) << e.name;
    const std::string inTrash = trash + "files/" + byPath[named + e.name];
    EXPECT_EQ(Kind(inTrash), e.kind) << e.name;
    EXPECT_FALSE(testing::Exists(folder + e.name)) << e.name;
    if (e.kind == 'f') {
      EXPECT_EQ(ReadFile(inTrash), "content of " + e.name);
    }
    if (e.kind == 'd') {
      EXPECT_EQ(ReadFile(inTrash + "/inner/deep.txt"), "deep in " + e.name);
    }
  }
  EXPECT_EQ(trashed.size(), entries.size() + 1);
  if (links) {
    char text[64] = {};
    ASSERT_GT(readlink((trash + "files/" + byPath[named + "a link"]).c_str(), text, 63), 0);
    EXPECT_STREQ(text, "pointed.txt");
    EXPECT_EQ(ReadFile(folder + "pointed.txt"), "pointed to");  // what it points to stays
  }
}

std::string HomeTrash() { return std::string(getenv("XDG_DATA_HOME")) + "/Trash/"; }

TEST(TrashLayout, HomeTrashHoldsAFilesAndInfoPairForEveryEntry) {
  const std::string folder = MakeTempFolder("home");
  TrashAndCheck(folder, HomeTrash(), folder, true);
}

TEST(TrashLayout, BelowAHeldRootThatIsALinkThePathNamesWhereTheEntryReallyWas) {
  const std::string top = MakeTempFolder("top");
  testing::MakeFolder(top + "real");
  ASSERT_EQ(symlink("real", (top + "Backup").c_str()), 0);
  HeldRoots roots;
  roots.Hold({top + "Backup/"});
  TrashAndCheck(top + "Backup/", HomeTrash(), top + "real/", true);
}

TEST(TrashLayout, VolumeTrashHoldsAFilesAndInfoPairRelativeToTheVolumesTop) {
  testing::Ext4Mount disk;
  if (!disk.Mount()) GTEST_SKIP() << disk.Reason();
  const std::string folder = disk.Folder() + "some/where/";
  testing::MakeFolder(folder);
  const std::string trash = disk.Folder() + ".Trash-" + std::to_string(geteuid()) + "/";
  TrashAndCheck(folder, trash, "some/where/", true);
  struct stat st;
  ASSERT_EQ(lstat(trash.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_TRUE(Names(HomeTrash() + "files").empty());
}

TEST(TrashLayout, AVolumeTrashThatIsALinkOrNotOursIsRefusedAndTheEntryStays) {
  testing::Ext4Mount disk;
  if (!disk.Mount()) GTEST_SKIP() << disk.Reason();
  const std::string top = disk.Folder(), elsewhere = MakeTempFolder("elsewhere");
  const std::string uid = std::to_string(geteuid());
  WriteFile(top + "victim.txt", "stays");
  ASSERT_EQ(symlink(elsewhere.c_str(), (top + ".Trash-" + uid).c_str()), 0);
  EXPECT_FALSE(MoveToTrash(top + "victim.txt"));
  EXPECT_EQ(ReadFile(top + "victim.txt"), "stays");
  EXPECT_TRUE(Names(elsewhere).empty());
  // A shared .Trash without the sticky bit is not used either.
  ASSERT_EQ(unlink((top + ".Trash-" + uid).c_str()), 0);
  testing::MakeFolder(top + ".Trash");
  ASSERT_EQ(chmod((top + ".Trash").c_str(), 0777), 0);
  testing::MakeFolder(top + ".Trash-" + uid);
  ASSERT_EQ(chown((top + ".Trash-" + uid).c_str(), 4242, 4242), 0);
  EXPECT_FALSE(MoveToTrash(top + "victim.txt"));
  EXPECT_EQ(ReadFile(top + "victim.txt"), "stays");
  EXPECT_TRUE(Names(top + ".Trash").empty());
}

}  // namespace
}  // namespace dorvalin::platform
