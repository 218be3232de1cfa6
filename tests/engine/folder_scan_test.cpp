#include "engine/folder_scan.h"

#include <gtest/gtest.h>

#include "core/job_model.h"
#include "core/stop_request.h"
#include "engine/scan_test_util.h"
#include "support/temp_tree.h"

namespace dorvalin {
namespace {

using testing::MakeFolder;
using testing::MakeTempFolder;
using testing::RecordingObserver;
using testing::Relative;
using testing::Sorted;
using testing::SortFileRuns;
using testing::WriteFile;
using Entries = std::vector<std::string>;

EntryList Scan(const std::string& path, const std::string& exclude, bool& recurse,
               bool includeFiles = true) {
  RecordingObserver observer;
  return ScanFolder(path, exclude, includeFiles, nullptr, recurse, observer);
}

TEST(FolderScan, OrderWithAndWithoutRecursion) {
  const std::string root = MakeTempFolder();
  WriteFile(root + "a/a1", "1");
  WriteFile(root + "a/a2", "22");
  WriteFile(root + "a/b/b1", "1");
  WriteFile(root + "a/b/c/c1", "1");
  bool recurse = true;
  EXPECT_EQ(SortFileRuns(Relative(Scan(root + "a", "", recurse), root)),
            (Entries{"a/b/", "a/b/c/", "a/b/c/c1", "a/b/b1", "a/a1", "a/a2"}));
  EXPECT_TRUE(recurse);
  recurse = false;
  EXPECT_EQ(SortFileRuns(Relative(Scan(root + "a/", "", recurse), root)),
            (Entries{"a/b/", "a/a1", "a/a2"}));
}

TEST(FolderScan, EachFolderIsListedOnceBeforeItsContent) {
  const std::string root = MakeTempFolder();
  for (const char* name : {"p/x", "p/q/y", "r/z", "s/t/u/v", "w"}) WriteFile(root + name, "");
  MakeFolder(root + "empty");
  bool recurse = true;
  RecordingObserver observer;
  const Entries entries = Relative(ScanFolder(root, "", true, nullptr, recurse, observer), root);
  EXPECT_EQ(Sorted(entries), (Entries{"empty/", "p/", "p/q/", "p/q/y", "p/x", "r/", "r/z", "s/",
                                      "s/t/", "s/t/u/", "s/t/u/v", "w"}));
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string parent = entries[i].substr(0, entries[i].rfind('/', entries[i].size() - 2) + 1);
    if (parent.empty()) continue;
    const size_t at = std::find(entries.begin(), entries.end(), parent) - entries.begin();
    EXPECT_LT(at, i) << entries[i] << " comes before its folder";
  }
  EXPECT_EQ(entries.back(), "w");  // the root's own files come last
  EXPECT_EQ(observer.yields, 8);   // once per folder, the root included
  EXPECT_TRUE(observer.unreadable.empty());
}

TEST(FolderScan, ExcludeTexts) {
  const std::string root = MakeTempFolder();
  for (const char* name : {"x.tmp", "X.TMP", "temp", "a.bak", "sub/temp/inner.txt", "sub/s.txt",
                           "sub/s.bak", "nrpe/n.txt"})
    WriteFile(root + name, "");
  const Entries all = {"X.TMP", "a.bak", "nrpe/", "nrpe/n.txt", "sub/", "sub/s.bak", "sub/s.txt",
                       "sub/temp/", "sub/temp/inner.txt", "temp", "x.tmp"};
  const Entries top = {"X.TMP", "a.bak", "nrpe/", "sub/", "temp", "x.tmp"};
  struct Case {
    std::string exclude;
    bool recurse;
    Entries entries;
  } cases[] = {
      {"", true, all},
      {";;", true, all},
      {"*.tmp", true,
       {"X.TMP", "a.bak", "nrpe/", "nrpe/n.txt", "sub/", "sub/s.bak", "sub/s.txt", "sub/temp/",
        "sub/temp/inner.txt", "temp"}},
      {"*/temp/", true,
       {"X.TMP", "a.bak", "nrpe/", "nrpe/n.txt", "sub/", "sub/s.bak", "sub/s.txt", "temp",
        "x.tmp"}},
      {"*.tmp;;*.bak", true,
       {"X.TMP", "nrpe/", "nrpe/n.txt", "sub/", "sub/s.txt", "sub/temp/", "sub/temp/inner.txt",
        "temp"}},
      {"*.bak;/NR", false, {"X.TMP", "nrpe/", "sub/", "temp", "x.tmp"}},
      {"x;/Norecurse", false, top},
      {".", false, top},
      {"/", false, top},
      {"\\", false, top},
      {"*/nrpe/*", true,
       {"X.TMP", "a.bak", "sub/", "sub/s.bak", "sub/s.txt", "sub/temp/", "sub/temp/inner.txt",
        "temp", "x.tmp"}},
      {"*/nrx;/nrx", true, all},
  };
  for (const Case& c : cases) {
    bool recurse = true;
    EXPECT_EQ(Sorted(Relative(Scan(root, c.exclude, recurse), root)), c.entries) << c.exclude;
    EXPECT_EQ(recurse, c.recurse) << c.exclude;
    EXPECT_EQ(HasNoRecursionMarker(c.exclude), !c.recurse) << c.exclude;
  }
}

TEST(FolderScan, AFolderMatchingTheWholeExcludeTextLosesOnlyItsOwnEntry) {
  const std::string root = MakeTempFolder();
  WriteFile(root + "x;y/in", "");
  WriteFile(root + "x/in", "");
  bool recurse = true;
  // No piece ("*/x", "y/") matches the folder x;y/, the whole text does: its content stays.
  EXPECT_EQ(Sorted(Relative(Scan(root, "*/x;y/", recurse), root)),
            (Entries{"x/", "x/in", "x;y/in"}));
}

TEST(FolderScan, FoldersOnly) {
  const std::string root = MakeTempFolder();
  WriteFile(root + "a/b/f", "");
  WriteFile(root + "g", "");
  ASSERT_EQ(symlink("a", (root + "link").c_str()), 0);
  bool recurse = true;
  EXPECT_EQ(Relative(Scan(root, "", recurse, false), root), (Entries{"a/", "a/b/"}));
}

TEST(FolderScan, PatternSource) {
  const std::string root = MakeTempFolder();
  for (const char* name : {"d/a.txt", "d/b.doc", "d/C.TXT", "d/s/x.txt", "d/s/y.doc"})
    WriteFile(root + name, "");
  MakeFolder(root + "d/s.txt");
  struct Case {
    std::string pattern, exclude;
    Entries entries;
  } cases[] = {
      {"d/*.txt", "", {"d/s/x.txt", "d/a.txt"}},
      {"d/*", "",
       {"d/s.txt/", "d/s/", "d/s/x.txt", "d/s/y.doc", "d/C.TXT", "d/a.txt", "d/b.doc"}},
      {"d/*.txt", "*/s/*", {"d/a.txt"}},
      {"d/*.doc", "/nr", {"d/b.doc"}},
  };
  for (const Case& c : cases) {
    bool recurse = true;
    Entries entries = Relative(Scan(root + c.pattern, c.exclude, recurse), root);
    // Subfolders come in the file system's order, so compare the sorted lists (each entry once).
    EXPECT_EQ(Sorted(entries), Sorted(c.entries)) << c.pattern;
  }
}

TEST(FolderScan, AppendsToAGivenList) {
  const std::string root = MakeTempFolder();
  WriteFile(root + "s/f", "");
  WriteFile(root + "g", "");
  EntryList list = {"first", "second"};
  bool recurse = true;
  RecordingObserver observer;
  EntryList result = ScanFolder(root, "", true, &list, recurse, observer);
  EXPECT_EQ(result, (EntryList{"first", "second", root + "s/", root + "s/f", root + "g"}));
  EXPECT_TRUE(list.empty());
}

// Asks for a stop at the `at`-th yield (0: before the scan starts).
class StopOnYield : public RecordingObserver {
 public:
  explicit StopOnYield(int at) : at_(at) {}
  void Yield() override {
    RecordingObserver::Yield();
    if (yields == at_) stop_.Request();
  }
  bool Stopped() const override { return at_ == 0 || stop_.Requested(); }

 private:
  int at_;
  StopRequest stop_;
};

TEST(FolderScan, StopRequestEndsTheScanEmpty) {
  const std::string root = MakeTempFolder();
  for (const char* name : {"a/1", "a/b/2", "c/3", "d/4", "5"}) WriteFile(root + name, "");
  for (int at : {1, 2, 3, 5}) {
    StopOnYield observer(at);
    EntryList list = {"kept"};
    bool recurse = true;
    EXPECT_TRUE(ScanFolder(root, "", true, &list, recurse, observer).empty()) << at;
    EXPECT_EQ(list, EntryList{"kept"}) << "the caller's list keeps only its own entries";
    EXPECT_EQ(observer.yields, at) << "no folder is scanned after the stop";
  }
  // Already set before the scan: nothing at all is read.
  StopOnYield observer(0);
  bool recurse = true;
  EXPECT_TRUE(ScanFolder(root, "", true, nullptr, recurse, observer).empty());
  EXPECT_EQ(observer.yields, 0);
}

}  // namespace
}  // namespace dorvalin
