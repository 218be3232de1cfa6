#include "core/path_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLocale>

#include "support/child_process.h"
#include "support/temp_tree.h"

namespace dorvalin {
namespace {

using testing::MakeFolder;
using testing::MakeTempFolder;
using testing::WriteFile;

TEST(PathHelpers, CutsAtTheLastSeparator) {
  struct Case {
    std::string path, parent, name, withSep;
  } cases[] = {
      {"/a/b.txt", "/a/", "b.txt", "/a/b.txt/"},
      {"/a/", "/a/", "", "/a/"},
      {"b.txt", "", "", "b.txt/"},
      {"", "", "", "/"},
      {"/", "/", "", "/"},
      {"a\\b", "", "", "a\\b/"},  // a backslash is an ordinary byte here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetParentPath(c.path), c.parent) << c.path;
    EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
    EXPECT_EQ(AddBackslash(c.path), c.withSep) << c.path;
  }
  EXPECT_EQ(StripSep("/a/b/"), "/a/b");
  EXPECT_EQ(StripSep("/a/b"), "/a/b");
  EXPECT_TRUE(EndsWithSep("/a/"));
  EXPECT_FALSE(EndsWithSep(""));
}

TEST(PathHelpers, FormatSizeInEnglish) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const std::pair<double, const char*> cases[] = {
      {0, "0 bytes"},
      {1, "1 bytes"},
      {1024, "1,024 bytes"},
      {1025, "1.0KB"},
      {1536, "1.5KB"},
      {1048576, "1,024.0KB"},
      {1048577, "1.0MB"},
      {1073741824, "1,024.0MB"},
      {5368709120, "5.00GB"},
      {1099511627776.0 * 3, "3,072.00GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatSize(bytes), text) << bytes;
  EXPECT_EQ(FormatGrouped(1234567), "1,234,567");
}

TEST(PathHelpers, FormatSizeUsesTheLocaleSigns) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatSize(1536), "1,5KB");
  EXPECT_EQ(FormatSize(1048576), "1.024,0KB");
  EXPECT_EQ(FormatSize(2048), "2,0KB");
  EXPECT_EQ(FormatGrouped(1234567), "1.234.567");
}

TEST(PathHelpers, FormatSizeGroupsDigitsEvenInTheCLocale) {
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(FormatSize(1024), "1,024 bytes");
  EXPECT_EQ(FormatSize(1048576), "1,024.0KB");
}

TEST(PathHelpers, GetExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.b.c", ".b.c"},       {"archive.tar.gz", ".gz"}, {".profile", ".profile"},
      {"a.html", ".html"},     {"file.", "."},            {"README", ""},
      {"x.txt", ".txt"},       {"x.c", ".c"},             {".abc", ".abc"},
      {"n\xc3\xa9.\xc3\xa9t\xc3\xa9", ".\xc3\xa9t\xc3\xa9"},  // three characters, six bytes
      {"a.\xff\xfe", ".\xff\xfe"},
  };
  for (const auto& [name, extension] : cases) EXPECT_EQ(GetExtension(name), extension) << name;
}

TEST(PathHelpers, GetUniqueNameCountsUp) {
  const std::string dir = MakeTempFolder();
  struct Case {
    std::string name, first, second;
  } cases[] = {
      {"report.txt", "report(1).txt", "report(2).txt"},
      {"archive.tar.gz", "archive.tar(1).gz", "archive.tar(2).gz"},
      {"README", "README(1)", "README(2)"},
      {".profile", "(1).profile", "(2).profile"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetUniqueName(dir + c.name), dir + c.name) << "free name is kept";
    WriteFile(dir + c.name, "x");
    EXPECT_EQ(GetUniqueName(dir + c.name), dir + c.first);
    WriteFile(dir + c.first, "x");
    EXPECT_EQ(GetUniqueName(dir + c.name), dir + c.second);
  }
}

TEST(PathHelpers, GetUniqueNameSkipsFoldersAndDanglingLinks) {
  const std::string dir = MakeTempFolder();
  MakeFolder(dir + "data");
  EXPECT_EQ(GetUniqueName(dir + "data"), dir + "data(1)");
  ASSERT_EQ(symlink("nowhere", (dir + "data(1)").c_str()), 0);
  EXPECT_EQ(GetUniqueName(dir + "data"), dir + "data(2)");
}

TEST(PathHelpers, IsFolder) {
  const std::string dir = MakeTempFolder();
  WriteFile(dir + "file", "x");
  MakeFolder(dir + "sub");
  ASSERT_EQ(symlink("sub", (dir + "link").c_str()), 0);
  EXPECT_TRUE(IsFolder(dir + "sub"));
  EXPECT_TRUE(IsFolder(dir + "sub/"));
  EXPECT_TRUE(IsFolder(dir + "link"));
  EXPECT_FALSE(IsFolder(dir + "file"));
  EXPECT_FALSE(IsFolder(dir + "missing"));
  EXPECT_FALSE(IsFolder(""));
}

TEST(PathHelpers, IsFolderWithoutExecutePermission) {
  const std::string dir = MakeTempFolder();
  MakeFolder(dir + "closed");
  ASSERT_EQ(chmod((dir + "closed").c_str(), 0600), 0);
  // As another user the folder cannot be entered, yet it is a folder.
  std::string seen = testing::InChild(
      [&] {
        return std::string(IsFolder(dir + "closed") ? "folder" : "not a folder");
      },
      /*unprivileged=*/true);
  EXPECT_EQ(seen, "folder");
}

TEST(PathHelpers, SetFileDateTimeCopiesTimesWithoutFollowingLinks) {
  const std::string dir = MakeTempFolder();
  WriteFile(dir + "source", "s");
  WriteFile(dir + "copy", "c");
  WriteFile(dir + "pointee", "p");
  testing::SetMtime(dir + "source", 1000000000);
  testing::SetMtime(dir + "pointee", 5);
  ASSERT_EQ(symlink("pointee", (dir + "link").c_str()), 0);
  const platform::FileStatus source = platform::StatEntry(dir + "source");
  SetFileDateTime(dir + "copy", source);
  SetFileDateTime(dir + "link", source);
  SetFileDateTime(dir + "missing", source);  // nothing to stamp, nothing said
  EXPECT_EQ(testing::GetMtime(dir + "copy"), 1000000000);
  EXPECT_EQ(testing::GetMtime(dir + "link"), 1000000000);
  EXPECT_EQ(testing::GetMtime(dir + "pointee"), 5);
  EXPECT_FALSE(testing::Exists(dir + "missing"));
}

}  // namespace
}  // namespace dorvalin
