// The undo journal keeps every name exactly, whatever bytes it holds; a line cut by a kill is
// passed over; it is private, and a FIFO or link in its place is not used.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/undo_journal.h"
#include "support/temp_tree.h"

namespace dorvalin {
namespace {

using testing::MakeTempFolder;
using testing::ReadFile;
using testing::WriteFile;

TEST(UndoJournalTest, OddNamesComeBackExactly) {
  const std::string path = MakeTempFolder("undo") + "Dorvalin.undo";
  UndoJournal journal;
  journal.SetPath(path);
  journal.Begin(0);
  const std::vector<UndoEntry> written = {
      {UndoKind::Trashed, "/t/a\tb", "/h/Trash/files/a\tb", "/h/Trash/info/a\tb.trashinfo"},
      {UndoKind::Moved, "/s/line\nfeed", "/t/back\\slash", ""},
      {UndoKind::NewFile, std::string("/t/bad\xff\xfe name"), "", "", 12345, 1600000001, 999},
      {UndoKind::NewFolder, "/t/folder", "", ""},
      {UndoKind::Updated, "/t/updated", "", ""},
  };
  for (const UndoEntry& e : written) ASSERT_TRUE(journal.Record(e));
  journal.Close();
  bool ok = false;
  const std::vector<UndoEntry> read = ReadUndoJournal(path, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].kind, written[i].kind) << i;
    EXPECT_EQ(read[i].path, written[i].path) << i;
    EXPECT_EQ(read[i].other, written[i].other) << i;
    EXPECT_EQ(read[i].info, written[i].info) << i;
    EXPECT_EQ(read[i].size, written[i].size) << i;
    EXPECT_EQ(read[i].mtimeSec, written[i].mtimeSec) << i;
    EXPECT_EQ(read[i].mtimeNsec, written[i].mtimeNsec) << i;
  }
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(UndoJournalTest, ALineCutByAKillIsPassedOver) {
  const std::string path = MakeTempFolder("undo") + "Dorvalin.undo";
  const std::string whole = UndoLine({UndoKind::NewFolder, "/t/made", "", ""});
  WriteFile(path, whole + "garbage\tline\n" + whole.substr(0, whole.size() - 5));
  bool ok = false;
  const std::vector<UndoEntry> read = ReadUndoJournal(path, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].path, "/t/made");
}

TEST(UndoJournalTest, AFifoOrALinkInItsPlaceIsNotUsed) {
  const std::string folder = MakeTempFolder("undo");
  ASSERT_EQ(mkfifo((folder + "fifo").c_str(), 0600), 0);
  WriteFile(folder + "elsewhere", "keep");
  ASSERT_EQ(symlink((folder + "elsewhere").c_str(), (folder + "link").c_str()), 0);
  for (const char* name : {"fifo", "link"}) {
    UndoJournal journal;
    journal.SetPath(folder + name);
    journal.Begin(0);
    EXPECT_FALSE(journal.Record({UndoKind::NewFolder, "/x", "", ""})) << name;
    bool ok = true;
    EXPECT_TRUE(ReadUndoJournal(folder + name, &ok).empty());
    EXPECT_FALSE(ok) << name;
  }
  EXPECT_EQ(ReadFile(folder + "elsewhere"), "keep");
}

}  // namespace
}  // namespace dorvalin
