// Values of the settings file that cannot be what they claim: a NUL byte (escaped as \x00 or
// raw) in any key of a pair, a value of a megabyte, a count of 2^31, and a folder that holds a
// bind mount of itself. Each run ends within seconds with the right status; a NUL is never part
// of a path (a path cut there named a folder holding itself, and the scan never ended).

#include <gtest/gtest.h>
#include <sys/mount.h>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

// Writes pair 1 by hand with `key` given `value` as it stands in the file.
void WritePairWith(const std::string& source, const std::string& target, const std::string& key,
                   const std::string& value) {
  std::map<std::string, std::string> keys = {
      {"Source1", source},      {"Target1", target},     {"Exclude1", ""},
      {"Description1", "Pair"}, {"Action1", "0"},        {"Select1", "True"},
      {"UpdateNewer1", "1"},    {"ReadOnly1", "0"},
  };
  keys[key] = value;
  std::string text = "[MRU]\nCount=1\n";
  for (const auto& [name, v] : keys) text += name + "=" + v + "\n";
  WriteFile(SettingsPath(), text);
}

struct NulCase {
  const char* key;
  int exitCode;
  bool copies;  // whether the pair still runs and copies
};

class HostileSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    WriteFile(source + "a.txt", "a");
  }
  std::string source, target;
};

TEST_F(HostileSettingsTest, NulInAnyKeyOfAPairMakesThatValueEmptyWithOneWarning) {
  const NulCase cases[] = {
      {"Source1", 0, false},  // no source: the pair is not loaded
      {"Target1", 1, false},  // an error line when it runs
      {"Exclude1", 0, true},      {"Description1", 0, true}, {"Action1", 0, true},
      {"Select1", 0, true},       {"UpdateNewer1", 0, true}, {"ReadOnly1", 0, true},
  };
  for (const NulCase& c : cases) {
    for (const std::string& nul : {std::string("\\x00"), std::string(1, '\0')}) {
      SCOPED_TRACE(std::string(c.key) + (nul.size() == 1 ? " raw" : " escaped"));
      RemoveAll(target);
      MakeFolder(target);
      const std::string key = c.key;
      // Paths with the NUL after a folder of their own, as in "/x/vr/\x00sub/".
      const std::string value = key == "Source1" ? source + nul + "sub/"
                                : key == "Target1" ? target + nul + "sub/"
                                : "1" + nul + "0";
      WritePairWith(source, target, key, value);
      ProgramOptions options;
      options.timeoutSeconds = 20;
      const ProgramResult result = RunProgram({"--all", "--hide"}, options);
      ASSERT_FALSE(result.timedOut);
      EXPECT_EQ(result.signal, 0);
      EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
      EXPECT_EQ(CountLines(result.err, "Dorvalin: " + SettingsPath() + " [MRU] " + key +
                                           " holds a NUL byte and is read as empty"),
                1)
          << result.err;
      if (key == "Target1") EXPECT_EQ(CountLines(result.err, "Error: "), 1) << result.err;
      EXPECT_EQ(Exists(target + "a.txt"), c.copies);
      EXPECT_FALSE(Exists(target + "sub"));
      EXPECT_EQ(ReadFile(SettingsPath()).find('\0'), std::string::npos);
    }
  }
}

TEST_F(HostileSettingsTest, ValueOfAMegabyte) {
  ProgramOptions options;
  options.timeoutSeconds = 30;
  // A text that long is only a description.
  WritePairWith(source, target, "Description1", std::string(1 << 20, 'd'));
  ProgramResult result = RunProgram({"--all", "--hide"}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.substr(0, 300);
  EXPECT_EQ(ReadFile(target + "a.txt"), "a");
  EXPECT_EQ(SettingsValue("MRU", "Description1").size(), size_t(1) << 20);

  // As a path it names nothing: an error line, nothing written.
  RemoveAll(target);
  MakeFolder(target);
  WritePairWith(source + std::string(1 << 20, 's') + "/", target, "Description1", "Pair");
  result = RunProgram({"--all", "--hide"}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(CountLines(result.err, "Error: "), 1) << result.err.substr(0, 300);
  EXPECT_TRUE(RelativeEntries(target).empty());
}

TEST_F(HostileSettingsTest, CountOfTwoToTheThirtyFirst) {
  for (const char* count : {"2147483648", "2147483647", "-2147483648"}) {
    SCOPED_TRACE(count);
    RemoveAll(target);
    MakeFolder(target);
    WriteFile(SettingsPath(), "[MRU]\nCount=" + std::string(count) + "\nSource1=" + source +
                                  "\nTarget1=" + target + "\n");
    ProgramOptions options;
    options.timeoutSeconds = 20;
    const ProgramResult result = RunProgram({"--all", "--hide"}, options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Exists(target + "a.txt"), count[0] != '-');
  }
}

// A folder that holds a bind mount of itself is listed once: the mount is reported as a folder
// that cannot be read, and the run ends.
TEST_F(HostileSettingsTest, FolderHoldingItselfIsNotEnteredAgain) {
  MakeFolder(source + "loop/");
  if (mount(source.c_str(), (source + "loop").c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "a bind mount needs root: " << strerror(errno);
  ProgramOptions options;
  options.timeoutSeconds = 20;
  const ProgramResult result = RunProgram({source, target, "--publish", "--run", "--hide"}, options);
  umount2((source + "loop").c_str(), MNT_DETACH);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Error: " + source + "loop/\n");
  EXPECT_EQ(ReadFile(target + "a.txt"), "a");
  EXPECT_EQ(RelativeEntries(target), std::vector<std::string>{"a.txt"});
}

}  // namespace
}  // namespace dorvalin::testing
