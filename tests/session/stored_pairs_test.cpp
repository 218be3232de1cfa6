// The pair list window's write-back merges: the pairs it deleted go, its order and its edits
// land, and what another instance stored after the window read the list stays.

#include "session/stored_pairs.h"

#include <gtest/gtest.h>

#include "storage/pair_store.h"
#include "support/temp_tree.h"

namespace dorvalin {
namespace {

std::vector<std::string> Sources(const PairList& pairs) {
  std::vector<std::string> result;
  for (const PairEntry& p : pairs) result.push_back(p.Source());
  return result;
}

TEST(WriteBackPairs, MergesWithWhatAnotherInstanceStoredMeanwhile) {
  const std::string path = testing::MakeTempFolder("conf") + "Dorvalin.conf";
  testing::WriteFile(path,
                     "[MRU]\nCount=3\nSource1=/a/\nTarget1=/ta/\nSource2=/b/\nTarget2=/tb/\n"
                     "Source3=/c/\nTarget3=/tc/\nUpdateNewer3=1\n");
  SettingsStore store(path);
  const StoredPairs loaded = ReadStoredPairs(store);
  ASSERT_EQ(loaded.listed.size(), 3u);

  // Another instance stores a pair at the top, unticks /c/ and changes its option.
  SettingsStore other(path);
  PairList theirs = LoadList(other).pairs;
  PairEntry added;
  added.fields[kSourceField] = "/theirs/";
  added.fields[kTargetField] = "/tt/";
  theirs.insert(theirs.begin(), added);
  ASSERT_TRUE(StorePairList(other, theirs));
  ASSERT_TRUE(SaveMruValue(other, "Select4", "False"));
  ASSERT_TRUE(SavePairOptionValues(other, "/c/", "/tc/", false, false));

  // The window: /b/ deleted, /c/ moved above /a/, /a/ given a description and unticked.
  PairValues a = loaded.values.at(1), c = loaded.values.at(3);
  a.description = "Edited";
  const std::vector<PairRow> rows = {{"/c/", true, &c, 3}, {"/a/", false, &a, 1}};
  ASSERT_TRUE(WriteBackPairs(store, loaded, rows));

  SettingsStore check(path);
  const PairList result = LoadList(check).pairs;
  EXPECT_EQ(Sources(result), (std::vector<std::string>{"/theirs/", "/c/", "/a/"}));
  EXPECT_EQ(result[2].fields[kDescriptionField], "Edited");
  EXPECT_FALSE(ReadSelected(check, 3));   // /a/: the window's own change
  EXPECT_FALSE(ReadSelected(check, 2));   // /c/: the other instance's tick stays
  EXPECT_FALSE(ReadUpdateNewer(check, 2));  // and its option
  EXPECT_TRUE(ReadSelected(check, 1));
  EXPECT_EQ(check.Get("MRU", "Count"), "3");
  EXPECT_EQ(check.Get("MRU", "SelCount"), "1");
  EXPECT_FALSE(check.Data().Has("MRU", "Source4"));
}

}  // namespace
}  // namespace dorvalin
