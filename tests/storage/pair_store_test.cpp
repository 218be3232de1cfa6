#include "storage/pair_store.h"

#include <gtest/gtest.h>

#include <QUtf8StringView>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace dorvalin {
namespace {

using testing::ReadFile;
using testing::WriteFile;

PairEntry Pair(const std::string& source, const std::string& target, int action = 0,
               const std::string& description = "") {
  PairEntry entry;
  entry.fields[kSourceField] = source;
  entry.fields[kTargetField] = target;
  entry.fields[kDescriptionField] = description;
  entry.action = action;
  return entry;
}

std::vector<std::string> Sources(const PairList& pairs) {
  std::vector<std::string> result;
  for (const PairEntry& p : pairs) result.push_back(p.Source());
  return result;
}

// The [MRU] keys whose number is above `count`.
std::vector<std::string> KeysAbove(const SettingsStore& store, int count) {
  std::vector<std::string> result;
  for (const std::string& key : store.Data().Keys("MRU")) {
    size_t digits = key.find_first_of("0123456789");
    if (digits != std::string::npos && std::stoll(key.substr(digits)) > count)
      result.push_back(key);
  }
  return result;
}

class PairStoreTest : public ::testing::Test {
 protected:
  std::string path = SettingsStore::DefaultPath();
  SettingsStore store{path};
};

TEST_F(PairStoreTest, EmptyStoreGivesTheDefaults) {
  LoadedState state = LoadList(store);
  EXPECT_TRUE(state.pairs.empty());
  for (const std::string& field : state.fields) EXPECT_EQ(field, "");
  EXPECT_EQ(state.found, -1);
  EXPECT_EQ(state.action, 0);
  EXPECT_TRUE(state.updateByDate);
  EXPECT_FALSE(state.readOnly);
  EXPECT_FALSE(state.noDateCompare);
  EXPECT_TRUE(state.extendedMode);
  EXPECT_FALSE(testing::Exists(path));  // loading writes nothing
  EXPECT_TRUE(ReadUpdateNewer(store, 1));
  EXPECT_FALSE(ReadPairReadOnly(store, 1));
  EXPECT_TRUE(ReadSelected(store, 1));
}

TEST_F(PairStoreTest, SettingsValuesAndTheirFallbacks) {
  struct Case {
    const char* text;
    int action;
    bool updateByDate, readOnly, noDateCompare, extendedMode;
  } cases[] = {
      {"Action=3\nUpdateByDate=0\nReadOnly=1\nNoDateCompare=1\nExtendedMode=0\n", 3, false, true,
       true, false},
      {"Action=-1\nExtendedMode=False\n", -1, true, false, false, false},
      // A number outside the ten actions is kept: the driver runs nothing for it.
      {"Action=12\nUpdateByDate=yes\nReadOnly=2\nExtendedMode=junk\n", 12, true, false, false,
       true},
      {"Action=abc\nUpdateByDate=False\nReadOnly=TRUE\nExtendedMode=true\n", 0, false, true, false,
       true},
  };
  for (const Case& c : cases) {
    WriteFile(path, std::string("[Settings]\n") + c.text);
    LoadedState state = LoadList(store);
    EXPECT_EQ(state.action, c.action) << c.text;
    EXPECT_EQ(state.updateByDate, c.updateByDate) << c.text;
    EXPECT_EQ(state.readOnly, c.readOnly) << c.text;
    EXPECT_EQ(state.noDateCompare, c.noDateCompare) << c.text;
    EXPECT_EQ(state.extendedMode, c.extendedMode) << c.text;
  }
}

// A pair's action number outside the ten actions loads and saves as it is; text that is no
// number loads as the first action, as an absent key does.
TEST_F(PairStoreTest, PairActionNumbersAreKeptAsStored) {
  WriteFile(path, "[MRU]\nCount=4\nSource1=/a/\nAction1=12\nSource2=/b/\nAction2=-3\n"
                  "Source3=/c/\nAction3=junk\nSource4=/d/\nAction4=9\n");
  LoadedState state = LoadList(store);
  ASSERT_EQ(state.pairs.size(), 4u);
  EXPECT_EQ(state.pairs[0].action, 12);
  EXPECT_EQ(state.pairs[1].action, -3);
  EXPECT_EQ(state.pairs[2].action, 0);
  EXPECT_EQ(state.pairs[3].action, 9);
  ASSERT_TRUE(StorePairList(store, state.pairs));
  EXPECT_EQ(store.Get("MRU", "Action1", ""), "12");
  EXPECT_EQ(store.Get("MRU", "Action2", ""), "-3");
}

TEST_F(PairStoreTest, GapInNumberingClosesAndTicksFollowTheirPair) {
  WriteFile(path,
            "[MRU]\nCount=3\n"
            "Source1=/one/\nTarget1=/t1/\nAction1=2\nSelect1=True\nReadOnly1=0\n"
            "Target2=/orphan/\nSelect2=True\nUpdateNewer2=1\n"
            "Source3=/three/\nTarget3=/t3/\nExclude3=*.tmp\nDescription3=Third\nAction3=4\n"
            "Select3=False\nUpdateNewer3=0\nReadOnly3=1\n");
  LoadedState state = LoadList(store);
  ASSERT_EQ(Sources(state.pairs), (std::vector<std::string>{"/one/", "/three/"}));
  EXPECT_EQ(state.pairs[0].action, 2);
  EXPECT_EQ(state.pairs[1].action, 4);
  EXPECT_EQ(state.pairs[1].Target(), "/t3/");
  EXPECT_EQ(state.pairs[1].fields[kExcludeField], "*.tmp");
  EXPECT_EQ(state.pairs[1].storedNumber, 3);

  ASSERT_TRUE(StorePairList(store, state.pairs));
  EXPECT_EQ(state.pairs[0].storedNumber, 1);
  EXPECT_EQ(state.pairs[1].storedNumber, 2);
  SettingsStore reread(path);
  reread.Reload();
  EXPECT_EQ(reread.Get("MRU", "Count"), "2");
  EXPECT_EQ(reread.Get("MRU", "Source2"), "/three/");
  EXPECT_EQ(reread.Get("MRU", "Target2"), "/t3/");
  EXPECT_EQ(reread.Get("MRU", "Description2"), "Third");
  EXPECT_EQ(reread.Get("MRU", "Action2"), "4");
  EXPECT_EQ(reread.Get("MRU", "Select2"), "False");
  EXPECT_EQ(reread.Get("MRU", "UpdateNewer2"), "0");
  EXPECT_EQ(reread.Get("MRU", "ReadOnly2"), "1");
  EXPECT_FALSE(ReadSelected(reread, 2));
  EXPECT_FALSE(ReadUpdateNewer(reread, 2));
  EXPECT_TRUE(ReadPairReadOnly(reread, 2));
  EXPECT_TRUE(ReadSelected(reread, 1));
  EXPECT_FALSE(ReadPairReadOnly(reread, 1));
  EXPECT_TRUE(KeysAbove(reread, 2).empty());

  LoadedState again = LoadList(reread);
  EXPECT_EQ(Sources(again.pairs), Sources(state.pairs));
}

// The tick and options a pair had, read at its current number.
struct PairOptions {
  bool selected, updateNewer, readOnly;
  bool operator==(const PairOptions& o) const {
    return selected == o.selected && updateNewer == o.updateNewer && readOnly == o.readOnly;
  }
};

void ExpectOptionsFollow(const std::string& path, const PairList& pairs,
                         const std::map<std::string, PairOptions>& expected) {
  SettingsStore store(path);
  store.Reload();
  ASSERT_EQ(store.Get("MRU", "Count"), std::to_string(pairs.size()));
  EXPECT_TRUE(KeysAbove(store, static_cast<int>(pairs.size())).empty());
  for (size_t p = 0; p < pairs.size(); ++p) {
    int number = static_cast<int>(p + 1);
    EXPECT_EQ(pairs[p].storedNumber, number);
    EXPECT_EQ(store.Get("MRU", "Source" + std::to_string(number)), pairs[p].Source());
    PairOptions actual{ReadSelected(store, number), ReadUpdateNewer(store, number),
                       ReadPairReadOnly(store, number)};
    EXPECT_TRUE(actual == expected.at(pairs[p].Source())) << pairs[p].Source();
  }
}

TEST_F(PairStoreTest, InsertReorderAndDeleteKeepEachPairsOwnOptions) {
  WriteFile(path,
            "[MRU]\ncount=3\n"
            "Source1=/a/\nTarget1=/ta/\nselect1=False\n"
            "Source2=/b/\nTarget2=/tb/\nUpdateNewer2=0\n"
            "Source3=/c/\nTarget3=/tc/\nReadOnly3=1\nSelect3=True\n"
            "SelCount=2\n");
  std::map<std::string, PairOptions> expected = {{"/a/", {false, true, false}},
                                                 {"/b/", {true, false, false}},
                                                 {"/c/", {true, true, true}},
                                                 {"/new/", {true, true, false}}};
  PairList pairs = LoadList(store).pairs;
  ASSERT_EQ(pairs.size(), 3u);

  pairs.insert(pairs.begin(), Pair("/new/", "/tn/"));
  ASSERT_TRUE(StorePairList(store, pairs));
  ExpectOptionsFollow(path, pairs, expected);
  SettingsStore check(path);
  check.Reload();
  for (const char* key : {"Select1", "UpdateNewer1", "ReadOnly1"})
    EXPECT_FALSE(check.Data().Has("MRU", key)) << key;  // a new pair starts with the defaults
  EXPECT_EQ(check.Get("MRU", "SelCount"), "2");         // the pair list window's own key

  // A save applies the order and the deletions it is told of, not whatever its list lacks.
  std::reverse(pairs.begin(), pairs.end());
  PairListChanges moved;
  moved.reordered = true;
  ASSERT_TRUE(StorePairList(store, pairs, moved));
  ExpectOptionsFollow(path, pairs, expected);

  PairListChanges deleted;
  deleted.deleted = {{pairs[1].Source(), pairs[1].Target()}};
  pairs.erase(pairs.begin() + 1);
  ASSERT_TRUE(StorePairList(store, pairs, deleted));
  ExpectOptionsFollow(path, pairs, expected);
  EXPECT_EQ(Sources(LoadList(store).pairs), Sources(pairs));
}

TEST_F(PairStoreTest, SamePairTwiceAndExactPathMatching) {
  WriteFile(path,
            "[Settings]\nSource=/data/a/\nTarget=/t/\n"
            "[MRU]\nCount=4\n"
            "Source1=/data/a/\nTarget1=/t/\n"
            "Source2=/data/A/\nTarget2=/t/\n"
            "Source3=/data/a/\nTarget3=/t/\n"
            "Source4=/data/a/\nTarget4=/T/\n");
  LoadedState state = LoadList(store);
  ASSERT_EQ(state.pairs.size(), 4u);
  EXPECT_EQ(state.found, 2);  // the later of the two exact matches
  EXPECT_EQ(GetPairIndex(state.pairs, "/data/a/", "/t/"), 0);

  struct Case {
    const char* source;
    const char* target;
    int index;
  } cases[] = {
      {"/data/a/", "", 0}, {"/data/A/", "", 1}, {"/data/a/", "/T/", 3},  {"/DATA/A/", "", -1},
      {"/data/a", "", -1}, {"", "", -1},        {"/data/A/", "/T/", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPairIndex(state.pairs, c.source, c.target), c.index)
        << c.source << " " << c.target;

  WriteFile(path,
            "[Settings]\nSource=/DATA/A/\nTarget=/t/\n[MRU]\nCount=1\nSource1=/data/a/\n"
            "Target1=/t/\n");
  EXPECT_EQ(LoadList(store).found, -1);
}

TEST_F(PairStoreTest, EmptyValuesDeleteMruKeysButSettingsKeepThem) {
  WriteFile(path, "[MRU]\nCount=1\nSource1=/a/\nTarget1=/t/\nDescription1=Old\nExclude1=*.x\n");
  PairList pairs = LoadList(store).pairs;
  ASSERT_EQ(pairs.size(), 1u);
  pairs[0].fields[kDescriptionField] = "";
  pairs[0].fields[kExcludeField] = "";
  const std::string fields[kFieldCount] = {"/typed/", "", "", ""};
  ASSERT_TRUE(SavePairs(store, pairs, fields));
  SettingsStore reread(path);
  reread.Reload();
  EXPECT_FALSE(reread.Data().Has("MRU", "Description1"));
  EXPECT_FALSE(reread.Data().Has("MRU", "Exclude1"));
  EXPECT_EQ(reread.Get("MRU", "Action1"), "0");
  EXPECT_EQ(LoadList(reread).pairs[0].fields[kDescriptionField], "");
  EXPECT_EQ(reread.Get("Settings", "Source"), "/typed/");
  for (const char* key : {"Target", "Exclude", "Description"})
    EXPECT_TRUE(reread.Data().Has("Settings", key)) << key;

  ASSERT_TRUE(SaveMruValue(store, "Select1", "False"));
  EXPECT_FALSE(ReadSelected(store, 1));
  ASSERT_TRUE(SaveMruValue(store, "Select1", ""));
  reread.Reload();
  EXPECT_FALSE(reread.Data().Has("MRU", "Select1"));
  EXPECT_TRUE(ReadSelected(reread, 1));
}

TEST_F(PairStoreTest, HugeCountCostsOnlyTheKeysThatExist) {
  WriteFile(path,
            "[MRU]\nCount=2000000000\nSource7=/seven/\nSource1999999999=/late/\n"
            "Source07=/leading-zero/\nSource2000000001=/beyond/\n");
  EXPECT_EQ(Sources(LoadList(store).pairs), (std::vector<std::string>{"/seven/", "/late/"}));

  std::string many = "[MRU]\nCount=40000\n";
  for (int k = 1; k <= 40000; ++k)
    many += "Source" + std::to_string(k) + "=/p" + std::to_string(k) + "/\n";
  WriteFile(path, many);
  PairList pairs = LoadList(store).pairs;
  ASSERT_EQ(pairs.size(), 32767u);
  EXPECT_EQ(pairs.back().Source(), "/p32767/");
  ASSERT_TRUE(StorePairList(store, pairs));
  SettingsStore reread(path);
  reread.Reload();
  EXPECT_EQ(reread.Get("MRU", "Count"), "32767");
  EXPECT_FALSE(reread.Data().Has("MRU", "Source32768"));
}

TEST_F(PairStoreTest, GarbageFilesLoadWhatTheyCanAndSaveSoundly) {
  struct Case {
    std::string name, text;
    std::vector<std::string> sources;
  } cases[] = {
      {"empty", "", {}},
      {"truncated", "[MRU]\nCount=2\nSource1=/a/\nTarget1=/b/\nSource2=/c", {"/a/", "/c"}},
      {"binary",
       std::string("\0\0\xFF\x01\n", 5) + "[MRU]\nCount=1\nSource1=" + std::string("/a/\0b\n", 6) +
           std::string("\x02\0junk=\0", 8),
       {}},  // a source holding a NUL is unreadable, so the pair is not loaded
      {"huge count", "[MRU]\nCount=999999999\n", {}},
      {"garbage count", "[MRU]\nCount=lots\nSource1=/a/\n", {}},
      // A file cut before its Count line, and a count beyond 32 bits, keep the pairs they hold.
      {"count lost", "[MRU]\nSource1=/a/\nTarget1=/b/\nSource3=/c/\nCount=", {"/a/", "/c/"}},
      {"count too long", "[MRU]\nCount=99999999999999999999\nSource2=/b/\n", {"/b/"}},
      {"escaped breaks", "[MRU]\nCount=1\nSource1=/a\\nb\\r/\n", {"/a\nb\r/"}},
      {"long line", std::string(5 << 20, 'x') + "\n[MRU]\nCount=1\nSource1=/a/\n", {"/a/"}},
      {"broken header", "[MRU\nCount=1\nSource1=/a/\n", {}},
  };
  for (const Case& c : cases) {
    WriteFile(path, c.text);
    LoadedState state = LoadList(store);
    EXPECT_EQ(Sources(state.pairs), c.sources) << c.name;
    ASSERT_TRUE(SavePairs(store, state.pairs, state.fields)) << c.name;
    std::string written = ReadFile(path);
    EXPECT_TRUE(QUtf8StringView(written).isValidUtf8()) << c.name;
    EXPECT_EQ(written.find('\0'), std::string::npos) << c.name;
    EXPECT_EQ(IniData::Parse(written).Serialize(), written) << c.name;
    EXPECT_EQ(Sources(LoadList(store).pairs), c.sources) << c.name;
  }
}

TEST(PairSearch, FindListItemIgnoresCase) {
  EXPECT_EQ(FindListItem({}, kDescriptionField, "x"), 0u);
  EXPECT_EQ(FindListItemContaining({}, kSourceField, ""), 0u);
  PairList pairs = {Pair("/a/", "/x/", 0, ""), Pair("/b/", "/y/", 0, "Backup"),
                    Pair("/c/", "/z/", 0, "Daily backup")};
  EXPECT_EQ(FindListItem(pairs, kDescriptionField, "BACKUP"), 1u);
  EXPECT_EQ(FindListItem(pairs, kDescriptionField, "back"), 3u);
  EXPECT_EQ(FindListItem(pairs, kTargetField, "/Z/"), 2u);
  EXPECT_EQ(FindListItemContaining(pairs, kDescriptionField, "ILY BACK"), 2u);
  EXPECT_EQ(FindListItemContaining(pairs, kDescriptionField, "back"), 1u);
  EXPECT_EQ(FindListItemContaining(pairs, kDescriptionField, ""), 1u);  // first non-empty
  EXPECT_EQ(FindListItemContaining(pairs, kSourceField, "/d/"), 3u);
}

TEST(PairSearch, MakeDescriptionAndParseBool) {
  struct {
    const char *action, *path, *description;
  } cases[] = {
      {"Publish", "/data/Docs/", "Publish Docs"},
      {"Sync", "/data/notes.txt", "Sync notes.txt"},
      {"Publish", "Docs", "Publish"},
      {"Update", "/", "Update"},
      {"", "/data/Docs/", "Docs"},
      {"Copy", "/a/My Files/", "Copy My Files"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeDescription(c.action, c.path), c.description) << c.path;

  struct {
    const char* text;
    bool fallback, result;
  } bools[] = {{"1", false, true},     {"0", true, false},    {"True", false, true},
               {"FALSE", true, false}, {"tRuE", false, true}, {"", true, true},
               {"", false, false},     {"yes", false, false}, {"2", true, true}};
  for (const auto& b : bools) EXPECT_EQ(ParseBool(b.text, b.fallback), b.result) << b.text;
}

}  // namespace
}  // namespace dorvalin
