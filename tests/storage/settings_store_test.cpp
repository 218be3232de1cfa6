#include "storage/settings_store.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QUtf8StringView>
#include <random>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace dorvalin {
namespace {

using testing::ReadFile;
using testing::WriteFile;

std::string StorePath() { return SettingsStore::DefaultPath(); }

SettingsStore Loaded(const std::string& path) {
  SettingsStore store(path);
  store.Reload();
  return store;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

TEST(SettingsStore, DefaultPathIsInTheConfigFolder) {
  EXPECT_EQ(StorePath(), std::string(getenv("XDG_CONFIG_HOME")) + "/Dorvalin/Dorvalin.conf");
}

TEST(SettingsStore, HandWrittenFileReadsAsWritten) {
  WriteFile(StorePath(),
            "; written by hand\n"
            "# another comment\n"
            "[settings]\n"
            "   Source =  /home/u/My Files/   \n"
            "[mru]\n"
            "COUNT=2\n"
            "source1=/data/a, b;c #d/\n"
            "Target1 = C:\\data\\x\n"
            "Description1=Caf\xC3\xA9 \xE2\x98\x95 notes; more, and #hash\n"
            "exclude1=*.tmp;*.bak\n"
            "line without an equals sign\n"
            "Target2=C:\\Users\\z\\\n"
            "Value=a=b=c\n"
            "count=7\n"
            "[MRU]\r\n"
            "Other=1\r\n");
  SettingsStore store = Loaded(StorePath());
  EXPECT_EQ(store.Get("Settings", "Source"), "/home/u/My Files/");
  EXPECT_EQ(store.Get("MRU", "Count"), "2");  // the first of two spellings wins
  EXPECT_EQ(store.Get("MRU", "Source1"), "/data/a, b;c #d/");
  EXPECT_EQ(store.Get("MRU", "target1"), "C:\\data\\x");
  EXPECT_EQ(store.Get("Mru", "DESCRIPTION1"), "Caf\xC3\xA9 \xE2\x98\x95 notes; more, and #hash");
  EXPECT_EQ(store.Get("MRU", "Exclude1"), "*.tmp;*.bak");
  EXPECT_EQ(store.Get("MRU", "Target2"), "C:\\Users\\z\\");
  EXPECT_EQ(store.Get("MRU", "Value"), "a=b=c");
  EXPECT_EQ(store.Get("MRU", "Other"), "1");
  EXPECT_FALSE(store.Data().Has("MRU", "line without an equals sign"));
  EXPECT_EQ(store.Get("MRU", "Missing", "dflt"), "dflt");

  // A write keeps the spellings first seen and every other key as it was.
  ASSERT_TRUE(store.Set("MRU", "Count", "3"));
  std::string text = ReadFile(StorePath());
  EXPECT_NE(text.find("COUNT=3\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Count="), std::string::npos) << text;
  SettingsStore again = Loaded(StorePath());
  EXPECT_EQ(again.Get("mru", "count"), "3");
  EXPECT_EQ(again.Get("MRU", "Target1"), "C:\\data\\x");
  EXPECT_EQ(again.Get("MRU", "Description1"), "Caf\xC3\xA9 \xE2\x98\x95 notes; more, and #hash");
  EXPECT_EQ(again.Get("Settings", "Source"), "/home/u/My Files/");
}

const std::vector<std::string>& AwkwardValues() {
  static const std::vector<std::string> values = {
      "",
      " lead",
      "trail ",
      "  ",
      "\t",
      " \t mid \t ",
      "a\nb",
      "\r\n",
      "line\r",
      "x\\ny",
      "\\",
      "\\\\",
      "\\s",
      "\\x41",
      "C:\\data\\x",
      "ends with \\",
      "\xFF\xFE",
      "cut \xC3",
      "\xED\xA0\x80",
      "\xC0\xAF",
      "\xF4\x90\x80\x80",
      "caf\xC3\xA9 \xF0\x9F\x98\x80",
      std::string("a\0b", 3),
      std::string(1, '\0'),
      "[NotASection]",
      "; not a comment",
      "# nor this",
      "=x=",
      "key=value",
      "a,b;c",
  };
  return values;
}

TEST(SettingsStore, AwkwardValuesRoundTripThroughTheFile) {
  SettingsStore store(StorePath());
  const auto& values = AwkwardValues();
  for (size_t i = 0; i < values.size(); ++i)
    ASSERT_TRUE(store.Set("MRU", "Key" + std::to_string(i), values[i]));
  std::string text = ReadFile(StorePath());
  EXPECT_TRUE(QUtf8StringView(text).isValidUtf8());
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  SettingsStore reread = Loaded(StorePath());
  for (size_t i = 0; i < values.size(); ++i) {
    std::string key = "Key" + std::to_string(i);
    EXPECT_TRUE(reread.Data().Has("MRU", key)) << key;
    // A value holding a NUL cannot be a path or a text: it reads back as empty.
    const bool nul = values[i].find('\0') != std::string::npos;
    EXPECT_EQ(reread.Get("MRU", key, "absent"), nul ? "" : values[i]) << key;
  }
}

TEST(IniData, RandomBytesRoundTrip) {
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    IniData data;
    std::vector<std::string> values;
    for (int k = 0; k < 5; ++k) {
      std::string value(random() % 24, '\0');
      // Every byte but NUL, which no value can hold (below).
      for (char& c : value) c = static_cast<char>(1 + random() % 255);
      values.push_back(value);
      data.Set(k % 2 ? "Settings" : "MRU", "K" + std::to_string(k), value);
    }
    std::string text = data.Serialize();
    ASSERT_TRUE(QUtf8StringView(text).isValidUtf8());
    IniData back = IniData::Parse(text);
    for (int k = 0; k < 5; ++k)
      ASSERT_EQ(back.Get(k % 2 ? "Settings" : "MRU", "K" + std::to_string(k)), values[k]);
    ASSERT_EQ(back.Serialize(), text);
  }
}

// A NUL, escaped or raw, makes its value unreadable: it is taken as empty and named once in
// Unreadable(); its neighbours and other escapes read as written.
TEST(IniData, ValueThatWouldHoldANulIsEmpty) {
  const std::string text = std::string("[MRU]\nTarget1=/x/vr/\\x00sub/\nSource1=/a/") + '\0' +
                           "b/\nExclude1=\\x01\\x0\nDescription1=\\\\x00\n";
  const IniData data = IniData::Parse(text);
  EXPECT_EQ(data.Get("MRU", "Target1", "<absent>"), "");
  EXPECT_EQ(data.Get("MRU", "Source1", "<absent>"), "");
  EXPECT_EQ(data.Get("MRU", "Exclude1"), std::string("\x01") + "\\x0");
  EXPECT_EQ(data.Get("MRU", "Description1"), "\\x00");  // an escaped backslash, then text
  EXPECT_EQ(data.Unreadable(), (std::vector<std::string>{"[MRU] Target1", "[MRU] Source1"}));
  EXPECT_EQ(IniData::Parse(data.Serialize()).Unreadable().size(), 0u);
}

TEST(IniData, EraseSetAndKeysKeepFileOrderAndSpelling) {
  IniData data;
  data.Set("MRU", "Source1", "a");
  data.Set("MRU", "Target1", "b");
  data.Set("MRU", "Select1", "True");
  data.Erase("mru", "TARGET1");
  EXPECT_FALSE(data.Has("MRU", "Target1"));
  EXPECT_EQ(data.Get("MRU", "Target1", "gone"), "gone");
  data.Set("mru", "SOURCE1", "c");
  EXPECT_EQ(data.Keys("MRU"), (std::vector<std::string>{"Source1", "Select1"}));
  data.Set("MRU", "target1", "d");  // a deleted key comes back with its new spelling
  EXPECT_EQ(data.Keys("MRU"), (std::vector<std::string>{"Source1", "target1", "Select1"}));
  EXPECT_EQ(IniData::Parse(data.Serialize()).Keys("mru"), data.Keys("MRU"));
  EXPECT_EQ(data.Get("MRU", "Source1"), "c");
  EXPECT_TRUE(data.Keys("Settings").empty());
}

TEST(SettingsStore, MissingFolderIsCreatedOnWriteOnly) {
  std::string path = testing::MakeTempFolder("cfg") + "a/b/Dorvalin.conf";
  SettingsStore store(path);
  store.Reload();
  EXPECT_FALSE(testing::Exists(path.substr(0, path.rfind('/'))));
  ASSERT_TRUE(store.Set("Settings", "Action", "2"));
  EXPECT_EQ(Loaded(path).Get("Settings", "Action"), "2");
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(store.Set("Settings", "Action", "3"));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // a rewrite keeps the file's permissions
}

TEST(SettingsStore, AnUpdateThatChangesNothingLeavesTheFileAlone) {
  const std::string path = testing::MakeTempFolder("cfg") + "Dorvalin.conf";
  SettingsStore first(path), second(path);
  ASSERT_TRUE(first.Set("MRU", "Source1", "/a/"));
  ASSERT_TRUE(second.Set("MRU", "Target1", "/b/"));  // another writer, after `first` read
  struct stat before, after;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_TRUE(first.Set("MRU", "Source1", "/a/"));
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced
  EXPECT_EQ(first.Get("MRU", "Target1"), "/b/");  // yet read afresh
  ASSERT_TRUE(first.Set("MRU", "Source1", "/c/"));
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(Loaded(path).Get("MRU", "Source1"), "/c/");
  EXPECT_EQ(Loaded(path).Get("MRU", "Target1"), "/b/");
}

TEST(SettingsStore, NeverReplacesWhatItCannotRead) {
  // A FIFO or a folder where the file should be: the write must fail without hanging and
  // without putting a file in its place.
  std::string folder = testing::MakeTempFolder("odd");
  std::string fifo = folder + "fifo.conf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  SettingsStore store(fifo);
  store.Reload();
  EXPECT_FALSE(store.Set("MRU", "Count", "1"));
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(store.Get("MRU", "Count"), "1");  // the loaded state still shows the change

  std::string dir = folder + "dir.conf";
  testing::MakeFolder(dir);
  SettingsStore dirStore(dir);
  EXPECT_FALSE(dirStore.Set("MRU", "Count", "1"));
  ASSERT_EQ(lstat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(SettingsStore, LinkedFileIsWrittenThroughTheLink) {
  std::string dotfiles = testing::MakeTempFolder("dotfiles");
  WriteFile(dotfiles + "Dorvalin.conf", "[MRU]\nCount=0\n");
  testing::MakeFolder(StorePath().substr(0, StorePath().rfind('/')));
  ASSERT_EQ(symlink((dotfiles + "Dorvalin.conf").c_str(), StorePath().c_str()), 0);
  ASSERT_TRUE(SettingsStore(StorePath()).Set("MRU", "Count", "4"));
  struct stat st;
  ASSERT_EQ(lstat(StorePath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Loaded(dotfiles + "Dorvalin.conf").Get("MRU", "Count"), "4");
}

TEST(SettingsStore, TwoProcessesWritingAtOnceLoseNoKey) {
  constexpr int kKeys = 200;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      SettingsStore store(StorePath());
      bool ok = true;
      for (int i = 0; i < kKeys; ++i)
        ok = store.Set("MRU", std::string(c ? "B" : "A") + std::to_string(i),
                       "v" + std::to_string(i)) &&
             ok;
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  SettingsStore store = Loaded(StorePath());
  for (const char* prefix : {"A", "B"}) {
    for (int i = 0; i < kKeys; ++i)
      EXPECT_EQ(store.Get("MRU", prefix + std::to_string(i)), "v" + std::to_string(i))
          << prefix << i;
  }
}

TEST(SettingsStore, KilledWriterLeavesOldOrNewFile) {
  constexpr size_t kSize = 1 << 20;
  const std::string folder = StorePath().substr(0, StorePath().rfind('/'));
  SettingsStore store(StorePath());
  ASSERT_TRUE(store.Set("MRU", "Big", std::string(kSize, 'a')));
  ASSERT_TRUE(store.Set("MRU", "Small", "kept"));
  std::mt19937 random(777);
  char previous = 'a';
  for (int round = 0; round < 12; ++round) {
    const char next = static_cast<char>('b' + round);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore writer(StorePath());
      for (;;) writer.Set("MRU", "Big", std::string(kSize, next));
    }
    usleep(static_cast<useconds_t>(random() % 30000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    SettingsStore reader = Loaded(StorePath());
    std::string big = reader.Get("MRU", "Big");
    ASSERT_EQ(big.size(), kSize) << "round " << round;
    ASSERT_TRUE(big == std::string(kSize, previous) || big == std::string(kSize, next));
    ASSERT_EQ(big.find_first_not_of(big[0]), std::string::npos);
    ASSERT_EQ(reader.Get("MRU", "Small"), "kept");
    previous = big[0];
  }
  // Temporary files a killed writer left behind are never read as the store, and the next write
  // clears them away.
  ASSERT_TRUE(store.Set("MRU", "Small", "again"));
  for (const std::string& name : FolderNames(folder))
    EXPECT_TRUE(name == "Dorvalin.conf" || name == "Dorvalin.conf.lock") << name;
  EXPECT_EQ(Loaded(StorePath()).Get("MRU", "Big"), std::string(kSize, previous));
}

}  // namespace
}  // namespace dorvalin
