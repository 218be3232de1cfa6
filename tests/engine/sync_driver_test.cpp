// The sync driver's validation of a pair and where its files land: refused pairs change nothing
// and say why; typed forms of source and target are normalised before the scan.

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/job_model.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

using Lines = std::vector<std::string>;

// {S}: a.txt, inner/b.txt and an empty folder; {D}: keep.txt and a link to {S}inner.
void MakeFixture(const std::string& src, const std::string& dst) {
  WriteFile(src + "a.txt", "a");
  WriteFile(src + "inner/b.txt", "b");
  MakeFolder(src + "empty");
  WriteFile(dst + "keep.txt", "k");
  ASSERT_EQ(symlink((src + "inner").c_str(), (dst + "link").c_str()), 0);
}

struct RefusalCase {
  const char* what;
  int action;
  const char* source;
  const char* target;
  const char* message;
  bool stop;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class RefusedPair : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedPair, SaysWhyAndChangesNothing) {
  const RefusalCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  MakeFixture(src, dst);
  const std::string before = ListTree(src) + ListTree(dst);
  t.job.action = c.action;
  t.job.source = Expand(c.source, src, dst);
  t.job.target = Expand(c.target, src, dst);
  t.Run();
  const std::string message = Expand(c.message, src, dst);
  EXPECT_EQ(t.host.warnings, Lines{message});
  EXPECT_EQ(ActionLines(t), Lines{"Error: " + message});
  EXPECT_EQ(t.engine.stop.Requested(), c.stop);
  EXPECT_EQ(ListTree(src) + ListTree(dst), before);
  EXPECT_TRUE(TrashedNames().empty());
  // The header is written before the validation, so a refused pair is in the log.
  EXPECT_NE(t.Log().find("\nSource: " + t.job.source + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPair,
    ::testing::Values(
        RefusalCase{"empty_source", kPublish, "", "{D}", "Enter source and target files.", true},
        RefusalCase{"empty_target", kPublish, "{S}", "", "Enter source and target files.", true},
        RefusalCase{"same_source_and_target", kSync, "{S}", "{S}",
                    "Source and target are the same.", true},
        RefusalCase{"single_file_into_a_missing_folder", kPublish, "{S}a.txt", "{D}missing/",
                    "{D}missing/ does not exist.", false},
        RefusalCase{"missing_target_folder", kPublish, "{S}", "{D}missing/deeper/",
                    "{D}missing/deeper/ does not exist.", true},
        RefusalCase{"target_inside_source", kPublish, "{S}", "{S}inner/",
                    "Source and target folders lie inside each other: {S} and {S}inner/", true},
        RefusalCase{"source_inside_target", kRefresh, "{S}inner/", "{S}",
                    "Source and target folders lie inside each other: {S}inner/ and {S}", true},
        RefusalCase{"nested_through_a_root_link", kRefresh, "{S}", "{D}link/",
                    "Source and target folders lie inside each other: {S} and {D}link/", true},
        RefusalCase{"nested_pattern_source", kCopy, "{S}*.txt", "{S}inner/",
                    "Source and target folders lie inside each other: {S} and {S}inner/", true},
        RefusalCase{"refresh_from_an_empty_source", kRefresh, "{S}empty/", "{D}",
                    "Source folder is empty: {S}empty/", true},
        RefusalCase{"sync_into_a_target_that_names_no_folder", kSync, "{S}", "{D}nothere",
                    "{D}nothere does not exist.", true},
        RefusalCase{"refresh_into_a_target_that_names_no_folder", kRefresh, "{S}", "{D}nothere",
                    "{D}nothere does not exist.", true},
        // A folder typed without its separator is that folder, never its parent.
        RefusalCase{"folder_into_a_missing_name", kPublish, "{S}", "{D}nothere",
                    "{D}nothere does not exist.", true},
        RefusalCase{"pattern_into_a_missing_name", kMove, "{S}*.txt", "{D}nothere",
                    "{D}nothere does not exist.", true},
        RefusalCase{"folder_into_a_file", kPublish, "{S}", "{D}keep.txt",
                    "Target is a file, not a folder: {D}keep.txt", true},
        RefusalCase{"pattern_into_a_file", kCopy, "{S}*.txt", "{D}keep.txt",
                    "Target is a file, not a folder: {D}keep.txt", true},
        RefusalCase{"folder_into_a_missing_name_below_a_file", kPublish, "{S}",
                    "{D}keep.txt/nothere", "{D}keep.txt/nothere does not exist.", true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.what; });

TEST(SyncDriver, MissingSourceFolderIsRefusedForEveryAction) {
  for (int action = 0; action < kActionCount; ++action) {
    TestEngine t;
    const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
    WriteFile(dst + "keep.txt", "k");
    for (const std::string& source : {src + "gone/", src + "gone/*.txt"}) {
      t.job.action = action;
      t.job.source = source;
      t.job.target = dst;
      t.Run();
      EXPECT_EQ(t.host.warnings.back(), src + "gone/ does not exist.") << ActionName(action);
      EXPECT_TRUE(t.engine.stop.Requested()) << ActionName(action);
      EXPECT_EQ(RelativeEntries(dst), Lines{"keep.txt"}) << ActionName(action);
    }
  }
}

// Whatever the action, a target typed without its separator that names nothing changes
// nothing: neither its parent, where the files would otherwise land, nor the source.
TEST(SyncDriver, TargetWithoutSeparatorThatNamesNothingIsRefusedForEveryAction) {
  for (int action = 0; action < kActionCount; ++action) {
    if (action == kDelete) continue;  // a Delete's target is a second tree to delete
    for (const char* form : {"", "*.jpg"}) {
      TestEngine t;
      const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("backup");
      WriteFile(src + "p.jpg", "p");
      WriteFile(src + "sub/q.jpg", "q");
      const std::string before = ListTree(src) + ListTree(dst);
      t.job.action = action;
      t.job.source = src + form;
      t.job.target = dst + "Photos";
      t.Run();
      const std::string what = std::string(ActionName(action)) + " " + form;
      EXPECT_EQ(t.host.warnings, Lines{dst + "Photos does not exist."}) << what;
      EXPECT_TRUE(t.engine.stop.Requested()) << what;
      EXPECT_EQ(ListTree(src) + ListTree(dst), before) << what;
    }
  }
}

TEST(SyncDriver, DeleteMayNameNestedFolders) {
  TestEngine t;
  const std::string src = MakeTempFolder("src");
  WriteFile(src + "inner/b.txt", "b");
  t.job.action = kDelete;
  t.job.source = src + "inner/";
  t.job.target = src;
  t.Run();
  EXPECT_TRUE(t.host.warnings.empty());
  EXPECT_TRUE(RelativeEntries(src).empty());
}

struct LandingCase {
  const char* what;
  int action;
  const char* source;      // below {S}, which holds a.txt and Photos/p.jpg, Photos/sub/q.jpg
  const char* target;      // {D} holds the folder Existing/
  Lines landed;            // what {D} holds afterwards
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.what; }

class WhereFilesLand : public ::testing::TestWithParam<LandingCase> {};

TEST_P(WhereFilesLand, FollowsTheTypedForms) {
  const LandingCase& c = GetParam();
  TestEngine t;
  const std::string src = MakeTempFolder("src"), dst = MakeTempFolder("dst");
  WriteFile(src + "a.txt", "a");
  WriteFile(src + "Photos/p.jpg", "p");
  WriteFile(src + "Photos/sub/q.jpg", "q");
  MakeFolder(dst + "Existing");
  t.job.action = c.action;
  t.job.source = Expand(c.source, src, dst);
  t.job.target = Expand(c.target, src, dst);
  const std::string before = ListTree(dst);
  t.Run(/*preview=*/true);
  EXPECT_EQ(ListTree(dst), before);
  t.Run();
  EXPECT_TRUE(t.host.warnings.empty()) << t.host.warnings[0];
  EXPECT_EQ(RelativeEntries(dst), c.landed);
  EXPECT_EQ(t.engine.state.FailureCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhereFilesLand,
    ::testing::Values(
        LandingCase{"file_into_a_folder", kPublish, "{S}a.txt", "{D}",
                    {"Existing/", "a.txt"}},
        LandingCase{"file_into_a_folder_typed_without_separator", kPublish, "{S}a.txt",
                    "{D}Existing", {"Existing/", "Existing/a.txt"}},
        LandingCase{"copy_into_a_folder_typed_without_separator", kCopy, "{S}a.txt",
                    "{D}Existing", {"Existing/", "Existing/a.txt"}},
        LandingCase{"file_under_another_name", kCopy, "{S}a.txt", "{D}b.txt",
                    {"Existing/", "b.txt"}},
        LandingCase{"folder_typed_without_separator", kPublish, "{S}Photos", "{D}",
                    {"Existing/", "Photos/", "Photos/p.jpg", "Photos/sub/", "Photos/sub/q.jpg"}},
        LandingCase{"folder_into_an_existing_folder_without_separator", kPublish, "{S}Photos/",
                    "{D}Existing", {"Existing/", "Existing/p.jpg", "Existing/sub/",
                                    "Existing/sub/q.jpg"}},
        // A wildcard in the target's last piece keeps its meaning: the folder before it.
        LandingCase{"folder_into_a_target_pattern", kPublish, "{S}Photos/", "{D}Existing/*.jpg",
                    {"Existing/", "Existing/p.jpg", "Existing/sub/", "Existing/sub/q.jpg"}},
        LandingCase{"move_folder_into_an_existing_folder_without_separator", kMove, "{S}Photos/",
                    "{D}Existing", {"Existing/", "Existing/p.jpg", "Existing/sub/",
                                    "Existing/sub/q.jpg"}}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return info.param.what; });

}  // namespace
}  // namespace dorvalin::testing
