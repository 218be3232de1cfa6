// A damaged settings file at start-up: empty, cut short, binary garbage, a huge pair count with no
// pairs, values holding line breaks. The real program starts a batch with it (--all --hide),
// never crashes or hangs, runs the pairs it could load, and the save at its end writes a sound
// file: plain UTF-8 text that reads back to the same pairs and is written back unchanged.

#include <gtest/gtest.h>

#include <QUtf8StringView>
#include <map>
#include <random>

#include "app/process_runner.h"
#include "storage/pair_store.h"
#include "storage/settings_store.h"

namespace dorvalin::testing {
namespace {

std::vector<std::string> LoadedSources() {
  SettingsStore store(SettingsPath());
  std::vector<std::string> sources;
  for (const PairEntry& pair : LoadList(store).pairs) sources.push_back(pair.Source());
  return sources;
}

// Starts a batch over the file as it is (`batch` runs or previews the ticked pairs) and checks
// the run and the file it leaves.
void StartAndExpectSoundFile(const std::string& name, const std::vector<std::string>& sources,
                             const std::string& batch = "--all") {
  SCOPED_TRACE(name);
  ProgramOptions options;
  options.timeoutSeconds = 30;
  const ProgramResult result = RunProgram({batch, "--hide"}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0);
  EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.exitCode << result.err;
  EXPECT_EQ(CountLines(result.out, "Done."), 1) << result.out;

  const std::string written = ReadFile(SettingsPath());
  EXPECT_TRUE(QUtf8StringView(written).isValidUtf8());
  EXPECT_EQ(written.find('\0'), std::string::npos);
  EXPECT_EQ(IniData::Parse(written).Serialize(), written);
  EXPECT_EQ(LoadedSources(), sources);
  EXPECT_EQ(SettingsValue("MRU", "Count"), std::to_string(sources.size()));
  // A second start reads the file it wrote and writes it back as it was, but for its own
  // last-run state.
  const ProgramResult again = RunProgram({batch, "--hide"}, options);
  ASSERT_FALSE(again.timedOut);
  EXPECT_EQ(again.signal, 0);
  EXPECT_EQ(ReadFile(SettingsPath()), written);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"1", "2"}) {
      sources.push_back(MakeTempFolder(std::string("src") + n));
      targets.push_back(MakeTempFolder(std::string("dst") + n));
      WriteFile(sources.back() + "a.txt", "pair " + std::string(n));
    }
  }

  std::string Pair(int k, size_t p) const {
    const std::string n = std::to_string(k);
    return "Source" + n + "=" + sources[p] + "\nTarget" + n + "=" + targets[p] + "\n";
  }

  std::vector<std::string> sources, targets;
};

TEST_F(SettingsFileTest, EmptyFile) {
  WriteFile(SettingsPath(), "");
  StartAndExpectSoundFile("empty", {});
}

TEST_F(SettingsFileTest, BinaryGarbageAroundAPair) {
  std::mt19937 random(8);
  std::string garbage;
  for (int i = 0; i < 65536; ++i) garbage += char(random() & 0xFF);
  WriteFile(SettingsPath(), garbage);
  StartAndExpectSoundFile("garbage alone", {});
  // A sound section within the garbage still loads; garbage keys around it are dropped.
  WriteFile(SettingsPath(), garbage + "\n[MRU]\nCount=1\n" + Pair(1, 0) + garbage);
  StartAndExpectSoundFile("garbage around a pair", {sources[0]});
  EXPECT_EQ(ReadFile(targets[0] + "a.txt"), "pair 1");
}

TEST_F(SettingsFileTest, HugeCountsWithoutPairs) {
  for (const char* count : {"2147483647", "99999999999999999999999999", "-7", "lots"}) {
    WriteFile(SettingsPath(), std::string("[MRU]\nCount=") + count + "\n");
    StartAndExpectSoundFile(count, {});
  }
  // A count too large to read still covers the pairs that are there.
  WriteFile(SettingsPath(), "[MRU]\nCount=99999999999999999999999999\n" + Pair(1, 0));
  StartAndExpectSoundFile("overflowing count with a pair", {sources[0]});
}

// A file the program wrote itself, cut at every line end and in the middle of every line: each
// pair whose Source line is whole is loaded, and none is lost by the save. A cut target could
// name any folder above the test's own, so the pairs are previewed, never run.
TEST_F(SettingsFileTest, FileCutShortAnywhere) {
  // The program adds each pair it runs to the list it stores.
  for (size_t p = 0; p < 2; ++p)
    ASSERT_EQ(RunProgram({sources[p], targets[p], "--preview", "--hide"}).exitCode, 0);
  StartAndExpectSoundFile("whole", {sources[1], sources[0]}, "--previewall");
  const std::string whole = ReadFile(SettingsPath());
  std::vector<size_t> cuts;
  for (size_t start = 0; start < whole.size();) {
    const size_t end = whole.find('\n', start);
    cuts.push_back(start + (end - start) / 2);
    cuts.push_back(end + 1);
    start = end + 1;
  }
  for (size_t cut : cuts) {
    const std::string text = whole.substr(0, cut);
    // Every Source key of [MRU] that kept a value, a cut one too, by its number.
    std::map<int, std::string> kept;
    std::string section;
    for (const std::string& line : Lines(text)) {
      if (!line.empty() && line[0] == '[') section = line;
      const size_t equals = line.find('=');
      if (section != "[MRU]" || line.rfind("Source", 0) != 0 || equals == std::string::npos ||
          equals + 1 == line.size())
        continue;
      kept[std::stoi(line.substr(6, equals - 6))] = line.substr(equals + 1);
    }
    std::vector<std::string> expected;
    for (const auto& [number, value] : kept) expected.push_back(value);
    WriteFile(SettingsPath(), text);
    StartAndExpectSoundFile("cut at " + std::to_string(cut), expected, "--previewall");
  }
}

TEST_F(SettingsFileTest, ValuesWithLineBreaks) {
  const std::string odd = MakeTempFolder("odd") + "line\nbreak\rand\\back/";
  WriteFile(odd + "a.txt", "odd pair");
  const std::string oddTarget = MakeTempFolder("odd-dst");
  // Escaped breaks, a raw carriage return inside a value, a backslash at a value's end.
  WriteFile(SettingsPath(), "[MRU]\nCount=2\nSource1=" +
                                odd.substr(0, odd.find('\n')) + "\\nbreak\\rand\\\\back/\n" +
                                "Target1=" + oddTarget + "\nDescription1=two\\nlines\n" +
                                "Source2=" + sources[0] + "\nTarget2=" + targets[0] + "\n" +
                                "Description2=raw\rreturn and a backslash\\\n");
  StartAndExpectSoundFile("line breaks", {odd, sources[0]});
  EXPECT_EQ(ReadFile(oddTarget + "a.txt"), "odd pair");
  EXPECT_EQ(ReadFile(targets[0] + "a.txt"), "pair 1");
  SettingsStore store(SettingsPath());
  const LoadedState state = LoadList(store);
  ASSERT_EQ(state.pairs.size(), 2u);
  EXPECT_EQ(state.pairs[0].fields[kDescriptionField], "two\nlines");
  EXPECT_EQ(state.pairs[1].fields[kDescriptionField], "raw\rreturn and a backslash\\");
}

}  // namespace
}  // namespace dorvalin::testing
