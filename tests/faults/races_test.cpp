// Races with another program: while a run works inside a folder of the source or the target,
// that folder is renamed away and replaced by a link to a folder outside both trees, by another
// folder, or removed, at a random moment. Whatever the moment, nothing outside the two trees is
// written, stamped, created or trashed, every entry of the folder is either done where it
// belongs or has a failure line, and a run with a failure line exits 1.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "app/process_runner.h"

namespace dorvalin::testing {
namespace {

constexpr int kFiles = 200;
constexpr int kRounds = 4;

enum class Swap { Link, Folder, Removed };
const char* SwapName(Swap s) {
  return s == Swap::Link ? "link" : s == Swap::Folder ? "folder" : "removed";
}

struct RaceCase {
  const char* what;
  const char* action;
  bool sourceSide;      // the folder swapped is the source's (else the target's)
  bool targetOnly;      // the folder's files are only in the target (Sync copies them back)
  bool targetExists;    // the target has older copies of the source's files
};

std::string FileName(int i) { return "f" + std::to_string(1000 + i) + ".txt"; }
std::string Content(int i) { return "content of file " + std::to_string(i) + std::string(200, 'x'); }

int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string StripSep(const std::string& path) { return path.substr(0, path.find_last_not_of('/') + 1); }

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The content of `rel` in a tree, looked at without following a link on the way: "" when absent.
std::string InTree(const std::string& root, const std::string& folder, const std::string& name) {
  if (IsLink(StripSep(root + folder))) return "";
  return Exists(root + folder + "/" + name) ? ReadFile(root + folder + "/" + name) : "";
}

class RaceTest : public ::testing::TestWithParam<RaceCase> {
 protected:
  void Prepare() {
    source = MakeTempFolder("src");
    target = MakeTempFolder("dst");
    outside = MakeTempFolder("outside");
    for (int i = 0; i < kFiles; ++i) {
      WriteFile(outside + FileName(i), "outside, never to be touched");
      const std::string& side = GetParam().targetOnly ? target : source;
      WriteFile(side + "victim/" + FileName(i), Content(i));
      SetMtime(side + "victim/" + FileName(i), 1700000000);
      if (GetParam().targetExists) {
        WriteFile(target + "victim/" + FileName(i), "an older copy");
        SetMtime(target + "victim/" + FileName(i), 1600000000);
      }
    }
    WriteFile(source + "kept.txt", "kept");
    if (std::string(GetParam().action) == "--refresh") {
      // The source keeps the folder, the target has files the source lacks.
      MakeFolder(source + "victim");
      for (int i = 0; i < kFiles; ++i) WriteFile(target + "victim/" + FileName(i), Content(i));
    }
    outsideBefore = ListTree(outside);
  }

  // Replaces the folder `victim` of `root` once the run has changed it (or after a while).
  void Attack(const std::string& root, Swap swap, unsigned delayUs, std::atomic<bool>& done) {
    const std::string victim = root + "victim";
    struct stat before;
    lstat(victim.c_str(), &before);
    const int64_t start = NowMs();
    struct stat now;
    while (!done && NowMs() - start < 3000) {
      if (lstat(victim.c_str(), &now) == 0 &&
          (now.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
           now.st_mtim.tv_sec != before.st_mtim.tv_sec))
        break;
      usleep(100);
    }
    usleep(delayUs);
    if (swap == Swap::Removed) {
      std::error_code ignored;
      std::filesystem::remove_all(victim, ignored);
      return;
    }
    if (rename(victim.c_str(), (root + "victim.away").c_str()) != 0) return;
    if (swap == Swap::Link) symlink(StripSep(outside).c_str(), victim.c_str());
    else mkdir(victim.c_str(), 0755);
  }

  void CheckRound(const ProgramResult& result, Swap swap, const std::string& seen) {
    ASSERT_FALSE(result.timedOut) << seen;
    EXPECT_EQ(result.signal, 0) << seen;
    EXPECT_EQ(ListTree(outside), outsideBefore) << seen << result.err;
    const bool failed = result.err.find("Failed: ") != std::string::npos ||
                        result.err.find("Error: ") != std::string::npos;
    EXPECT_EQ(result.exitCode, failed ? 1 : 0) << seen << result.err;
    if (swap == Swap::Removed) return;  // what was there is gone with the folder
    const RaceCase& c = GetParam();
    const std::string action = c.action;
    // A file that met its folder gone for a moment (between the rename and the new folder) is
    // failed by one line naming that folder: "Error: .../victim/ does not exist.".
    int folderFailures = 0;
    for (size_t at = result.err.find("victim/ does not exist.\n"); at != std::string::npos;
         at = result.err.find("victim/ does not exist.\n", at + 1))
      ++folderFailures;
    int unaccounted = 0;
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = FileName(i);
      const bool named = result.err.find("victim/" + name + "\n") != std::string::npos;
      if (named) continue;  // a failure line names it
      if (action == "--refresh" || action == "--delete") {
        // Gone to the trash, or left where it was (in the folder moved away).
        continue;
      }
      if (action == "--move") {
        const std::string where = InTree(target, "victim", name) + InTree(target, "victim.away", name);
        const std::string left = InTree(source, "victim", name) + InTree(source, "victim.away", name);
        EXPECT_TRUE(where == Content(i) || left == Content(i)) << seen << name << result.err;
        continue;
      }
      // Copied where it belongs: into the folder as it was, or as it is now.
      const std::string& to = c.targetOnly ? source : target;
      const std::string there = InTree(to, "victim", name);
      const std::string away = InTree(to, "victim.away", name);
      if (there == Content(i) || away == Content(i)) continue;
      ++unaccounted;
      EXPECT_LE(unaccounted, folderFailures) << seen << name << "\n" << result.err;
    }
  }

  std::string source, target, outside, outsideBefore;
};

TEST_P(RaceTest, NothingOutsideTheTreesChangesAndEveryRedirectedEntryFails) {
  const RaceCase& c = GetParam();
  std::mt19937 random(unsigned(time(nullptr)) ^ unsigned(getpid()));
  for (int round = 0; round < kRounds; ++round) {
    for (Swap swap : {Swap::Link, Swap::Folder, Swap::Removed}) {
      Prepare();
      // Mostly early: most runs here take a few milliseconds once they have begun.
      static const unsigned kDelays[] = {0, 300, 1500, 6000};
      const unsigned delayUs = kDelays[round % 4] + random() % 300;
      const std::string seen = std::string(SwapName(swap)) + " after " +
                               std::to_string(delayUs) + " us, round " + std::to_string(round) +
                               ": ";
      std::vector<std::string> args = {source, target, c.action, "--run", "--hide",
                                       "--allow-deletions"};
      if (std::string(c.action) == "--delete") args = {source, c.action, "--run", "--hide",
                                                       "--allow-deletions"};
      std::atomic<bool> done{false};
      RunningProgram program;
      ProgramOptions options;
      options.timeoutSeconds = 60;
      const std::string root = c.sourceSide ? source : target;
      std::thread attacker([&] { Attack(root, swap, delayUs, done); });
      ASSERT_TRUE(program.Start(args, options));
      const ProgramResult result = program.Wait();
      done = true;
      attacker.join();
      CheckRound(result, swap, seen);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RaceTest,
    ::testing::Values(RaceCase{"publish_target", "--publish", false, false, false},
                      RaceCase{"publish_source", "--publish", true, false, false},
                      RaceCase{"update_in_place", "--update", false, false, true},
                      RaceCase{"refresh_trash", "--refresh", false, false, false},
                      RaceCase{"sync_back_into_source", "--sync", true, true, false},
                      RaceCase{"move_target", "--move", false, false, false},
                      RaceCase{"move_source", "--move", true, false, false},
                      RaceCase{"delete_source", "--delete", true, false, false}),
    [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace dorvalin::testing
