// Names that trip up shells, parsers and line-based formats: blanks, leading dashes, wildcard and
// comment characters, quotes, line breaks, bytes that are not UTF-8, and names of 255 bytes, as
// files and as folders. Each is copied, compared (a second run does nothing), trashed with a
// .trashinfo that names it, and read back exactly from the log and from the printed preview.
// Paths longer than the system allows are reported and end their branch.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>

#include "app/process_runner.h"
#include "core/path_helpers.h"
#include "core/report_line.h"
#include "support/percent_decoded.h"

namespace dorvalin::testing {
namespace {

const std::vector<std::string>& AwkwardNames() {
  static const std::vector<std::string> names = {
      "with space",
      " blanks at both ends ",
      "-leading-dash",
      "--help",
      "star*",
      "what?",
      "open[bracket",
      "[ab]",
      "semi;colon",
      "#hash",
      "single'quote",
      "double\"quote",
      "line\nfeed",
      "x\nTarget: elsewhere",  // would steer a selective run if it started a line of its own
      "carriage\rreturn",
      "back\\slash",
      "\\x41 looks escaped",
      std::string("not utf-8 \xFF\xFE\xC3"),
      "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",  // valid UTF-8
      std::string(255, 'L'),
      std::string(253, 'M') + "\xC3\xA9",  // 255 bytes ending in a two-byte character
  };
  return names;
}

// Every name as a file, and as a folder holding a file of the same name.
std::set<std::string> MakeTree(const std::string& root, const std::string& tag) {
  std::set<std::string> files;
  for (const std::string& name : AwkwardNames()) {
    WriteFile(root + name, tag + name);
    files.insert(name);
    const std::string inner = name.size() > 200 ? "inner" : name;
    WriteFile(root + "d " + name.substr(0, 250) + "/" + inner, tag + inner);
    files.insert("d " + name.substr(0, 250) + "/" + inner);
  }
  return files;
}

// The paths of the lines of `text` that start with `prefix`, with the escapes undone.
std::set<std::string> PathsAfter(const std::string& text, const std::string& prefix) {
  std::set<std::string> paths;
  for (const std::string& line : Lines(text))
    if (line.compare(0, prefix.size(), prefix) == 0)
      paths.insert(UnescapePath(line.substr(prefix.size())));
  return paths;
}

std::set<std::string> Prefixed(const std::string& folder, const std::set<std::string>& names) {
  std::set<std::string> paths;
  for (const std::string& name : names) paths.insert(folder + name);
  return paths;
}

// The home trash as the file manager reads it: each .trashinfo's decoded Path, with the content
// of the trashed entry that belongs to it (a folder's content is its inner file's).
std::map<std::string, std::string> TrashedPaths() {
  const std::string trash = EnvOr("XDG_DATA_HOME", "") + "/Trash/";
  std::map<std::string, std::string> trashed;
  for (const std::string& info : RelativeEntries(trash + "info")) {
    const std::string suffix = ".trashinfo";
    if (info.size() <= suffix.size() || info.compare(info.size() - suffix.size(), suffix.size(),
                                                     suffix) != 0)
      continue;
    std::string path;
    for (const std::string& line : Lines(ReadFile(trash + "info/" + info)))
      if (line.compare(0, 5, "Path=") == 0) path = PercentDecoded(line.substr(5));
    const std::string entry = trash + "files/" + info.substr(0, info.size() - suffix.size());
    struct stat st;
    if (lstat(entry.c_str(), &st) != 0) continue;
    std::string content;
    if (S_ISDIR(st.st_mode)) {
      for (const std::string& inner : RelativeEntries(entry))
        if (inner.back() != '/') content += ReadFile(entry + "/" + inner);
    } else {
      content = ReadFile(entry);
    }
    trashed[path] = content;
  }
  return trashed;
}

class AwkwardNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
  }
  std::string source, target;
};

TEST_F(AwkwardNamesTest, PublishCopiesEachNameAndASecondRunDoesNothing) {
  const std::set<std::string> files = MakeTree(source, "content of ");
  const ProgramResult first = RunProgram({source, target, "--publish", "--run", "--hide"});
  ASSERT_FALSE(first.timedOut);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(ListTree(target, false), ListTree(source, false));
  // Each log line names one file, relative to the roots, and reads back as its exact name.
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(PathsAfter(log, "Copied: "), files);
  EXPECT_EQ(CountLines(log, "Copied: "), int(files.size())) << log;
  EXPECT_EQ(CountLines(log, "From: "), 0) << log;

  const ProgramResult second = RunProgram({source, target, "--publish", "--run", "--hide"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out.rfind("Done.  0 bytes written in 0 Files, 0 Files deleted.", 0), 0u)
      << second.out;
  EXPECT_EQ(CountLines(ReadFile(LogPath()), "Copied: "), 0);
}

// A target longer than its source is set aside while the new copy is written: a name at the
// limit leaves no room for ".Dorvalin1", so its set-aside name is cut short.
TEST_F(AwkwardNamesTest, PublishReplacesLongerTargetsOfEachName) {
  for (const std::string& name : AwkwardNames()) {
    WriteFile(source + name, "new");
    WriteFile(target + name, "an older and longer content of " + name);
    SetMtime(target + name, 1000000000);
  }
  const ProgramResult result = RunProgram({source, target, "--publish", "--run", "--hide"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ListTree(target), ListTree(source));
  EXPECT_EQ(PathsAfter(ReadFile(LogPath()), "Updated: "),
            std::set<std::string>(AwkwardNames().begin(), AwkwardNames().end()));
  // Each old content went to the trash.
  std::set<std::string> old;
  for (const auto& [path, content] : TrashedPaths()) old.insert(content);
  for (const std::string& name : AwkwardNames())
    EXPECT_EQ(old.count("an older and longer content of " + name), 1u) << EscapePath(name);
}

TEST_F(AwkwardNamesTest, ThePrintedPreviewNamesEachExactly) {
  const std::set<std::string> files = MakeTree(source, "content of ");
  const std::string before = ListTree(target);
  for (const bool verbose : {false, true}) {
    std::vector<std::string> line = {source, target, "--publish", "--preview", "--hide"};
    if (verbose) line.push_back("--verbose");
    const ProgramResult result = RunProgram(line);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // With --verbose each planned line ends with its file's size, which is not part of the name.
    std::string out;
    int sized = 0;
    for (std::string text : Lines(result.out)) {
      static const std::regex note(" \\([0-9]+ bytes\\)$");
      if (verbose && text.rfind("Copy: ", 0) == 0 && std::regex_search(text, note)) {
        text = std::regex_replace(text, note, "");
        ++sized;
      }
      out += text + "\n";
    }
    EXPECT_EQ(sized, verbose ? int(files.size()) : 0);
    EXPECT_EQ(PathsAfter(out, "Copy: "), files) << verbose << out;
    EXPECT_EQ(CountLines(result.out, "Copy: "), int(files.size())) << result.out;
    // No name started a line of its own: the pair header has the only "Target: " line.
    EXPECT_EQ(CountLines(result.out, "Target: "), 1) << result.out;
    EXPECT_EQ(PathsAfter(ReadFile(LogPath()), "Copy: "), files);
  }
  EXPECT_EQ(ListTree(target), before);
}

TEST_F(AwkwardNamesTest, RefreshTrashesEachNameWithATrashInfoThatNamesIt) {
  WriteFile(source + "keep.txt", "kept");
  MakeTree(target, "old ");
  std::set<std::string> tops;  // what the second pass removes: whole entries at the top
  for (const std::string& entry : RelativeEntries(target)) {
    const size_t slash = entry.find('/');
    tops.insert(slash == std::string::npos ? entry : entry.substr(0, slash));
  }
  const ProgramResult result = RunProgram({source, target, "--refresh", "--run", "--hide"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(RelativeEntries(target), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(PathsAfter(ReadFile(LogPath()), "Deleted: "), Prefixed(target, tops));

  const std::map<std::string, std::string> trashed = TrashedPaths();
  for (const std::string& name : AwkwardNames()) {
    SCOPED_TRACE(EscapePath(name));
    ASSERT_EQ(trashed.count(target + name), 1u);
    EXPECT_EQ(trashed.at(target + name), "old " + name);
    const std::string folder = target + "d " + name.substr(0, 250);
    ASSERT_EQ(trashed.count(folder), 1u);
    EXPECT_EQ(trashed.at(folder), "old " + (name.size() > 200 ? "inner" : name));
  }
}

// A chain of folders deeper than PATH_MAX, made relative to each new folder, with a file at the
// top of the chain and one at its far end.
void MakeDeepChain(const std::string& root, const std::string& name) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const std::string link(200, 'c');
  for (size_t depth = root.size(); depth < PATH_MAX + 1000; depth += link.size() + 1) {
    ASSERT_EQ(mkdirat(fd, link.c_str(), 0755), 0);
    const int next = openat(fd, link.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(next, 0);
    close(fd);
    fd = next;
  }
  const int file = openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, "deep", 4), 4);
  close(file);
  close(fd);
}

TEST_F(AwkwardNamesTest, PathsBeyondTheLimitAreReportedAndEndTheirBranch) {
  WriteFile(source + "top.txt", "top");
  MakeDeepChain(source, "far.txt");
  for (const char* action : {"--publish", "--sync", "--refresh"}) {
    SCOPED_TRACE(action);
    const ProgramResult result = RunProgram({source, target, action, "--run", "--hide"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 1) << result.err.substr(0, 500);
    EXPECT_NE(result.err.find("Error: " + source + std::string(200, 'c') + "/"), std::string::npos)
        << result.err.substr(0, 500);
    EXPECT_EQ(ReadFile(target + "top.txt"), "top");
    EXPECT_EQ(CountLines(ReadFile(LogPath()), "Done."), 1);
  }
  // A chain that only the target has: Sync brings back the folders it can reach and reports
  // the rest; Refresh takes the chain to the trash whole.
  const std::string deep = MakeTempFolder("deep");
  WriteFile(deep + "keep.txt", "kept");
  MakeDeepChain(deep, "far.txt");
  const std::string chain = std::string(200, 'c') + "/";
  for (const char* action : {"--sync", "--refresh"}) {
    SCOPED_TRACE(action);
    const std::string shallow = MakeTempFolder("shallow");
    WriteFile(shallow + "keep.txt", "kept");
    const ProgramResult result = RunProgram({shallow, deep, action, "--run", "--hide"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 1) << result.err.substr(0, 500);
    EXPECT_NE(result.err.find("Error: " + deep + chain), std::string::npos)
        << result.err.substr(0, 500);
    if (std::string(action) == "--sync") {
      EXPECT_TRUE(Exists(shallow + chain + chain));
      EXPECT_TRUE(Exists(deep + chain));
    } else {
      EXPECT_EQ(RelativeEntries(deep), std::vector<std::string>{"keep.txt"});
      EXPECT_TRUE(TrashedPaths().count(deep + StripSep(chain)));
    }
  }
}

}  // namespace
}  // namespace dorvalin::testing
