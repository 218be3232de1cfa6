// Saves of the pair list merge: each instance applies only what it changed since it read the
// list, so instances that save at the same time, or one that saves long after it loaded, lose
// none of the others' pairs, ticks or options.

#include "storage/pair_merge.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/pair_store.h"
#include "support/temp_tree.h"

namespace dorvalin {
namespace {

using testing::WriteFile;

std::string StorePath() { return testing::MakeTempFolder("conf") + "Dorvalin.conf"; }

PairEntry NewPair(const std::string& source, const std::string& target) {
  PairEntry entry;
  entry.fields[kSourceField] = source;
  entry.fields[kTargetField] = target;
  return entry;
}

std::vector<std::string> Sources(const PairList& pairs) {
  std::vector<std::string> result;
  for (const PairEntry& p : pairs) result.push_back(p.Source());
  return result;
}

constexpr const char* kTwoPairs =
    "[MRU]\nCount=2\nSource1=/a/\nTarget1=/ta/\nSelect1=False\n"
    "Source2=/b/\nTarget2=/tb/\nReadOnly2=1\n";

// Many processes, each loading the list, adding its own pair at the top and changing the
// exclude of one pair it found, all at once.
TEST(PairMerge, ManyProcessesStoringAtOnceLoseNoPairAndNoChange) {
  const std::string path = StorePath();
  WriteFile(path, kTwoPairs);
  constexpr int kProcesses = 16;
  std::vector<pid_t> children;
  for (int c = 0; c < kProcesses; ++c) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore store(path);
      PairList pairs = LoadList(store).pairs;
      // Others may have stored theirs already: the old pairs are found by their folders.
      const int old = GetPairIndex(pairs, c == 0 ? "/a/" : "/b/", "");
      bool ok = old >= 0;
      if (ok && c < 2) pairs[size_t(old)].fields[kExcludeField] = "*.x" + std::to_string(c);
      pairs.insert(pairs.begin(), NewPair("/new" + std::to_string(c) + "/", "/t/"));
      ok = ok && StorePairList(store, pairs);
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  SettingsStore store(path);
  PairList pairs = LoadList(store).pairs;
  ASSERT_EQ(pairs.size(), size_t(kProcesses + 2)) << testing::ReadFile(path);
  std::vector<std::string> sources = Sources(pairs);
  // The new pairs are at the top, the two old ones below them, in their order.
  EXPECT_EQ(sources[kProcesses], "/a/");
  EXPECT_EQ(sources[kProcesses + 1], "/b/");
  std::sort(sources.begin(), sources.begin() + kProcesses);
  for (int c = 0; c < kProcesses; ++c)
    EXPECT_NE(std::find(sources.begin(), sources.end(), "/new" + std::to_string(c) + "/"),
              sources.end());
  EXPECT_EQ(pairs[kProcesses].fields[kExcludeField], "*.x0");
  EXPECT_EQ(pairs[kProcesses + 1].fields[kExcludeField], "*.x1");
  // Each old pair kept its own tick and option at its new number.
  EXPECT_FALSE(ReadSelected(store, kProcesses + 1));
  EXPECT_TRUE(ReadPairReadOnly(store, kProcesses + 2));
  EXPECT_EQ(store.Get("MRU", "Count"), std::to_string(kProcesses + 2));
}

// An instance that loaded long ago (a window left open, a long run) saves after others stored
// pairs, changed a tick and an option, and deleted a pair: it keeps all of that, and what it
// changed itself still lands.
TEST(PairMerge, LateSaveKeepsWhatOthersStoredMeanwhile) {
  const std::string path = StorePath();
  WriteFile(path, kTwoPairs);
  SettingsStore late(path);
  PairList mine = LoadList(late).pairs;

  SettingsStore other(path);
  PairList theirs = LoadList(other).pairs;
  theirs.insert(theirs.begin(), NewPair("/theirs/", "/tt/"));
  ASSERT_TRUE(StorePairList(other, theirs));
  ASSERT_TRUE(SavePairOptionValues(other, "/b/", "/tb/", false, false));
  ASSERT_TRUE(SaveMruValue(other, "Select3", "True"));  // /b/ is pair 3 now
  theirs.erase(theirs.begin() + 1);                       // /a/ goes
  PairListChanges gone;
  gone.deleted = {{"/a/", "/ta/"}};
  ASSERT_TRUE(StorePairList(other, theirs, gone));

  mine[1].fields[kDescriptionField] = "Mine";
  mine[1].action = 3;
  mine.insert(mine.begin(), NewPair("/mine/", "/tm/"));
  ASSERT_TRUE(StorePairList(late, mine));
  // The pair another instance deleted is not brought back; the others get their new numbers.
  EXPECT_EQ(mine[0].storedNumber, 1);
  EXPECT_EQ(mine[1].storedNumber, 0);
  EXPECT_EQ(mine[2].storedNumber, 3);

  SettingsStore check(path);
  PairList result = LoadList(check).pairs;
  EXPECT_EQ(Sources(result), (std::vector<std::string>{"/mine/", "/theirs/", "/b/"}));
  EXPECT_EQ(result[2].fields[kDescriptionField], "Mine");
  EXPECT_EQ(result[2].action, 3);
  EXPECT_TRUE(ReadSelected(check, 3));
  EXPECT_FALSE(ReadPairReadOnly(check, 3));
  EXPECT_FALSE(ReadUpdateNewer(check, 3));
  EXPECT_TRUE(ReadUpdateNewer(check, 1));  // a new pair starts with the defaults
}

// A pair is known by its exact source and target: a pair of the same source with another
// target, or another case, is another pair.
TEST(PairMerge, PairsAreKnownByTheirExactFolders) {
  const std::string path = StorePath();
  WriteFile(path, "[MRU]\nCount=2\nSource1=/a/\nTarget1=/t/\nSource2=/A/\nTarget2=/t/\n");
  SettingsStore store(path);
  PairList pairs = LoadList(store).pairs;
  pairs[1].fields[kExcludeField] = "upper";
  pairs.insert(pairs.begin(), NewPair("/a/", "/other/"));
  ASSERT_TRUE(StorePairList(store, pairs));
  SettingsStore check(path);
  PairList result = LoadList(check).pairs;
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result[0].Target(), "/other/");
  EXPECT_EQ(result[1].fields[kExcludeField], "");
  EXPECT_EQ(result[2].Source(), "/A/");
  EXPECT_EQ(result[2].fields[kExcludeField], "upper");
  EXPECT_EQ(StoredNumberOf(check.Data(), "/A/", "/t/"), 3);
  EXPECT_EQ(StoredNumberOf(check.Data(), "/A/", "/T/"), 0);
}

}  // namespace
}  // namespace dorvalin
