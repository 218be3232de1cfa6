// The widget-free editor: loading a pair, the edit rules, the options and the pair recording.

#include "session/editor_model.h"

#include <gtest/gtest.h>

#include <array>

#include "session/path_completion.h"
#include "session/window_texts.h"
#include "support/temp_tree.h"

namespace dorvalin::testing {
namespace {

class EditorModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(store.Path(),
              "[MRU]\nCount=2\n"
              "Source1=/a/\nTarget1=/b/\nExclude1=*.tmp\nDescription1=First\nAction1=3\n"
              "UpdateNewer1=0\nReadOnly1=1\nSelect1=False\n"
              "Source2=/c/\nTarget2=/d/\nDescription2=Second\nAction2=4\n");
    model.Load();
  }

  SettingsStore store{SettingsStore::DefaultPath()};
  EditorModel model{store};
};

class RecordingView : public EditorView {
 public:
  int asked = 0;
  bool answer = false;
  bool AskUpdateDefaultAction(int, int) override {
    ++asked;
    return answer;
  }
};

TEST_F(EditorModelTest, SelectingAPairLoadsItsTextsActionAndStoredOptions) {
  model.SelectPair(0);
  EXPECT_EQ(model.Source(), "/a/");
  EXPECT_EQ(model.Exclude(), "*.tmp");
  EXPECT_EQ(model.Action(), kRefresh);
  EXPECT_FALSE(model.UpdateByDate());
  EXPECT_TRUE(model.ReadOnly());
  EXPECT_EQ(model.PairLabel(), "Pair: 1 of 2");
  model.SelectPair(1);
  EXPECT_EQ(model.Action(), kCopy);
  EXPECT_TRUE(model.UpdateByDate());  // defaults for absent keys
  EXPECT_FALSE(model.ReadOnly());
}

TEST_F(EditorModelTest, TypingAStoredPairSwitchesToItAndOneLetterMoreIsANewPair) {
  model.SetFieldText(kSourceField, "/c/");
  model.SetFieldText(kTargetField, "/d/");
  EXPECT_EQ(model.CurrentPair(), 1);
  EXPECT_EQ(model.Description(), "Second");
  EXPECT_EQ(model.Action(), kCopy);
  model.SetFieldText(kTargetField, "/d/x");
  EXPECT_EQ(model.CurrentPair(), -1);
  EXPECT_EQ(model.PairLabel(), "New Pair");
  // Paths compare exactly: another letter case is another pair.
  model.SetFieldText(kTargetField, "/D/");
  EXPECT_EQ(model.CurrentPair(), -1);
}

TEST_F(EditorModelTest, EditingExcludeOfAStoredPairChangesItsEntryAtOnce) {
  model.SelectPair(0);
  model.SetFieldText(kExcludeField, "*.bak");
  EXPECT_EQ(model.Pairs()[0].fields[kExcludeField], "*.bak");
  EXPECT_EQ(model.Description(), "First");  // a stored pair keeps its own description
}

TEST_F(EditorModelTest, ChoosingAnotherActionAsksOnlyWhileTheWindowIsVisible) {
  RecordingView view;
  model.SetView(&view);
  model.SelectPair(0);
  model.SelectAction(kCopy);
  EXPECT_EQ(view.asked, 0);
  EXPECT_EQ(model.Pairs()[0].action, kRefresh);
  model.SetWindowVisible(true);
  model.SelectAction(kSync);
  EXPECT_EQ(view.asked, 1);
  EXPECT_EQ(model.Pairs()[0].action, kRefresh);  // No keeps the stored action
  view.answer = true;
  model.SelectAction(kMove);
  EXPECT_EQ(model.Pairs()[0].action, kMove);
  model.SetView(nullptr);
}

TEST_F(EditorModelTest, RunOfANewPairStoresItOnTopAndEveryOtherPairKeepsItsOptions) {
  const std::string fields[] = {"/new/", "/out/", "", "Publish new"};
  model.EnterNewPair(fields);
  model.SelectAction(kPublish);
  EXPECT_EQ(model.AddPairIfNew("/new/", "/out/", "", "Publish new"), 0);
  store.Reload();
  EXPECT_EQ(store.Get("MRU", "Count"), "3");
  EXPECT_EQ(store.Get("MRU", "Source1"), "/new/");
  EXPECT_EQ(store.Get("MRU", "Source2"), "/a/");
  EXPECT_EQ(store.Get("MRU", "Select2"), "False");
  EXPECT_EQ(store.Get("MRU", "ReadOnly2"), "1");
  EXPECT_EQ(store.Get("MRU", "UpdateNewer2"), "0");
  EXPECT_EQ(store.Get("MRU", "Select1", "absent"), "absent");
  // The same pair again is found, not added.
  EXPECT_EQ(model.AddPairIfNew("/a/", "/b/", "", ""), 1);
  EXPECT_EQ(model.Pairs().size(), 3u);
}

TEST_F(EditorModelTest, AnOptionClickStoresItWithTheSelectedPairOnly) {
  model.SelectPair(1);
  model.SetReadOnly(true);
  store.Reload();
  EXPECT_EQ(store.Get("MRU", "ReadOnly2"), "1");
  EXPECT_EQ(store.Get("MRU", "ReadOnly1"), "1");
  const std::string fields[] = {"/x/", "/y/", "", ""};
  model.EnterNewPair(fields);
  model.SetUpdateByDate(false);  // a new pair stores nothing
  store.Reload();
  EXPECT_EQ(store.Get("MRU", "Count"), "2");
}

// Another instance stores a pair at the top while this one is open: this one's next writes go to
// the pairs it means, and it reads each pair's options where the file now holds it.
TEST_F(EditorModelTest, AnotherInstancesSaveMeanwhileMovesNoOptionToAnotherPair) {
  SettingsStore otherStore(SettingsStore::DefaultPath());
  EditorModel other(otherStore);
  other.Load();
  other.EnterNewPair(std::array<std::string, kFieldCount>{"/new/", "/t/", "", ""}.data());
  EXPECT_EQ(other.AddPairIfNew("/new/", "/t/", "", ""), 0);

  model.SelectPair(1);             // /c/: its options are the defaults
  model.SetReadOnly(true);         // stored with /c/, now pair 3 of the file
  model.SelectPair(0);             // /a/: now pair 2
  EXPECT_FALSE(model.UpdateByDate());
  EXPECT_TRUE(model.ReadOnly());
  model.SelectPair(1);
  EXPECT_TRUE(model.UpdateByDate());
  EXPECT_TRUE(model.ReadOnly());
  model.SaveOnShutdown();

  SettingsStore check(SettingsStore::DefaultPath());
  check.Reload();
  EXPECT_EQ(check.Get("MRU", "Count"), "3");
  EXPECT_EQ(check.Get("MRU", "Source1"), "/new/");
  EXPECT_EQ(check.Get("MRU", "Source2"), "/a/");
  EXPECT_EQ(check.Get("MRU", "ReadOnly2"), "1");
  EXPECT_EQ(check.Get("MRU", "Select2"), "False");
  EXPECT_EQ(check.Get("MRU", "Source3"), "/c/");
  EXPECT_EQ(check.Get("MRU", "ReadOnly3"), "1");
}

TEST_F(EditorModelTest, ShutDownStoresOptionsAndTextsAndTheNextStartRestoresThePair) {
  model.SelectPair(1);
  model.SetNoDateCompare(true);
  model.SaveOnShutdown();
  SettingsStore again(SettingsStore::DefaultPath());
  EditorModel next(again);
  next.Load();
  EXPECT_EQ(next.CurrentPair(), 1);
  EXPECT_EQ(next.Source(), "/c/");
  EXPECT_EQ(again.Get("Settings", "NoDateCompare"), "1");
}

TEST(WindowTexts, ElapsedTime) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 Secs"}, {60, "60 Secs"}, {61, "1 Mins 1 Secs"}, {3600, "60 Mins 0 Secs"},
      {3601, "1 Hours 0 Mins"}, {7322, "2 Hours 2 Mins"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ElapsedText(seconds), text) << seconds;
}

TEST(WindowTexts, ActionDescriptions) {
  EXPECT_EQ(GetActionDescription(kPublish),
            "Update existing files and copy new files from 'Source' to 'Target' path.");
  EXPECT_EQ(GetActionDescription(kDelete),
            "Delete files from 'Source' and 'Target' paths.\n"
            "Use for clean-up of temporary files or folders.");
  EXPECT_EQ(GetActionDescription(10), "");
  EXPECT_EQ(GetActionDescription(-1), "");
}

TEST(PathCompletion, CompletesTheFirstMatchingEntryAndMarksFolders) {
  const std::string root = MakeTempFolder("complete");
  MakeFolder(root + "Program Files");
  WriteFile(root + "notes.txt", "n");
  EXPECT_EQ(CompletePath(root + "Pro"), root + "Program Files/");
  EXPECT_EQ(CompletePath(root + "no"), root + "notes.txt");
  EXPECT_EQ(CompletePath(root + "pro"), "");  // names compare exactly
  EXPECT_FALSE(WantsCompletion(root));
  EXPECT_FALSE(WantsCompletion(root + "*.t"));
  EXPECT_FALSE(WantsCompletion("a"));
  EXPECT_TRUE(WantsCompletion(root + "no"));
}

TEST(PathCompletion, HomeShorthandCompletesInTheHomeFolder) {
  WriteFile(std::string(getenv("HOME")) + "/Documents/x", "x");
  EXPECT_EQ(CompletePath("~/Docu"), "~/Documents/");
}

}  // namespace
}  // namespace dorvalin::testing

namespace dorvalin::testing {
namespace {

TEST_F(EditorModelTest, ATypedNewPairLeavesThePreviouslyLoadedPairAlone) {
  model.SelectPair(1);
  model.SetFieldText(kTargetField, "/elsewhere/");
  EXPECT_EQ(model.SelectedPair(), -1);
  model.SetReadOnly(true);
  model.SetFieldText(kExcludeField, "*.iso");
  EXPECT_EQ(model.Pairs()[1].fields[kExcludeField], "");
  store.Reload();
  EXPECT_EQ(store.Get("MRU", "ReadOnly2", "absent"), "absent");
}

}  // namespace
}  // namespace dorvalin::testing
