// A run killed with SIGKILL at any moment. The real program runs a Publish, a Refresh and a Move
// of a tree of files of many sizes (several of more than one 4 MiB block, targets longer and
// shorter than their sources, a target that differs in a middle block) and is killed at 32
// moments spread evenly over the time an uninterrupted run takes. After each kill: no source
// file is lost or changed; a target file that has the source's time stamp has the source's bytes
// and bits (any other is looked at again by the next run); a set-aside "name.Dorvalin"+n file
// holds the old target whole; nothing of the old target is lost (it is in place, set aside or in
// the trash); and one more run makes the target equal to the source and names every set-aside
// file it leaves. A target with another name outside the tree is replaced, never written through.
// On a file system without extended attributes (ramfs) the copier's marks live in its journal;
// there the run has "do not update a newer target" on, so only the mark brings a half-written
// target back.

#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "app/process_runner.h"
#include "faults/fault_tree.h"

namespace dorvalin::testing {
namespace {

constexpr int kKillPoints = 32;
constexpr int64_t kSourceTime = 1700000000;
constexpr int64_t kOldTime = 1600000000;
// A target hard-linked to a file outside the tree.
const char* const kLinked = "big/linked.bin";

struct TreeFile {
  std::string rel;
  std::string content;
  unsigned mode = 0644;
  int64_t mtime = 0;  // whole seconds; every source file also has nanoseconds
};

// A source tree and the target a run finds.
struct Scenario {
  std::vector<TreeFile> source;
  std::map<std::string, std::string> oldTarget;  // also files the source does not have
};

std::string ChangedInSecondBlock(std::string bytes) {
  for (size_t i = kBlock + 777; i < kBlock + 800; ++i) bytes[i] = char(~bytes[i]);
  return bytes;
}

Scenario MakeScenario() {
  Scenario s;
  uint32_t seed = 0;
  auto add = [&](const std::string& rel, std::string content, unsigned mode = 0644) {
    // Even seconds: a FAT disk keeps 2-second stamps.
    const int64_t mtime = kSourceTime + int64_t(s.source.size()) * 8;
    s.source.push_back({rel, std::move(content), mode, mtime});
    return s.source.back().content;
  };
  std::string longer = add("big/longer target.bin", SeededBytes(5 * kMiB + 1000, ++seed));
  s.oldTarget["big/longer target.bin"] = SeededBytes(9 * kMiB, ++seed);
  longer = add("big/longer same start.bin", SeededBytes(5 * kMiB, ++seed));
  s.oldTarget["big/longer same start.bin"] = longer + SeededBytes(2 * kMiB, ++seed);
  const std::string middle = add("big/middle block.bin", SeededBytes(9 * kMiB, ++seed));
  s.oldTarget["big/middle block.bin"] = ChangedInSecondBlock(middle);
  const std::string shorter = add("big/shorter target.bin", SeededBytes(7 * kMiB, ++seed));
  s.oldTarget["big/shorter target.bin"] = shorter.substr(0, kBlock + 100);
  add("big/new.bin", SeededBytes(12 * kMiB, ++seed));
  s.oldTarget[kLinked] = ChangedInSecondBlock(add(kLinked, SeededBytes(9 * kMiB, ++seed)));

  const size_t sizes[] = {0,       1,       10,      100,     1000,     4095,     4096,
                          4097,    65536,   100000,  300000,  999999,   1000000,  1000001,
                          1500000, 2 * kMiB, 33,     777,     50000,    3 * kMiB};
  for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
    const std::string rel = "small/f" + std::to_string(i) + ".dat";
    const std::string content = add(rel, SeededBytes(sizes[i], ++seed));
    switch (i % 5) {
      case 1: s.oldTarget[rel] = SeededBytes(sizes[i], ++seed); break;
      case 2: s.oldTarget[rel] = SeededBytes(sizes[i] + 5000, ++seed); break;
      case 3: s.oldTarget[rel] = content.substr(0, sizes[i] / 2); break;
      case 4: s.oldTarget[rel] = content; break;  // same bytes, an older time stamp
      default: break;
    }
  }
  add("small/read only.txt", SeededBytes(3000, ++seed), 0444);
  s.oldTarget["small/read only.txt"] = SeededBytes(8000, ++seed);
  add("small/empty over longer", "");
  s.oldTarget["small/empty over longer"] = SeededBytes(3000, ++seed);
  add("deep/a/b/c/d/e/f/leaf.txt", SeededBytes(2000, ++seed));
  add("deep/a/b/sibling.bin", SeededBytes(1200000, ++seed));
  s.oldTarget["deep/a/b/sibling.bin"] = SeededBytes(1200000, ++seed);
  // Only in the target: Refresh removes them.
  s.oldTarget["small/gone.txt"] = SeededBytes(2000, ++seed);
  s.oldTarget["extra/old.bin"] = SeededBytes(1500000, ++seed);
  s.oldTarget["extra/sub/old.txt"] = SeededBytes(500, ++seed);
  return s;
}

// Without the longer targets: a file system in memory has no trash, so the old content a longer
// target's copy sets aside could not be given up there.
Scenario WithoutLongerTargets(Scenario s) {
  std::vector<TreeFile> kept;
  for (TreeFile& f : s.source) {
    auto old = s.oldTarget.find(f.rel);
    if (old == s.oldTarget.end() || old->second.size() <= f.content.size()) {
      kept.push_back(std::move(f));
    } else {
      s.oldTarget.erase(old);
    }
  }
  s.source = std::move(kept);
  return s;
}

const Scenario* g_scenario = nullptr;

const Scenario& TheScenario() { return *g_scenario; }

void ChooseScenario(bool inMemory) {
  static const Scenario full = MakeScenario();
  static const Scenario noLonger = WithoutLongerTargets(MakeScenario());
  g_scenario = inMemory ? &noLonger : &full;
}

const TreeFile* SourceFile(const std::string& rel) {
  for (const TreeFile& f : TheScenario().source)
    if (f.rel == rel) return &f;
  return nullptr;
}

void WriteSource(const std::string& src) {
  for (const TreeFile& f : TheScenario().source) {
    WriteFile(src + f.rel, f.content);
    chmod((src + f.rel).c_str(), f.mode);
    SetTimes(src + f.rel, f.mtime, 123456789);
  }
}

void WriteOldTarget(const std::string& dst, const std::string& outside) {
  int64_t n = 0;
  for (const auto& [rel, content] : TheScenario().oldTarget) {
    WriteFile(dst + rel, content);
    SetTimes(dst + rel, kOldTime + 2 * n++, 0);
  }
  RemoveAll(outside);
  MakeFolder(outside);
  if (TheScenario().oldTarget.count(kLinked))
    ASSERT_EQ(link((dst + kLinked).c_str(), (outside + "linked.bin").c_str()), 0);
}

// "name.Dorvalin"+n gives "name" in `base`.
bool SetAsideBase(const std::string& rel, std::string& base) {
  const std::string marker = ".Dorvalin";
  size_t digits = rel.size();
  while (digits > 0 && isdigit(static_cast<unsigned char>(rel[digits - 1]))) --digits;
  if (digits == rel.size() || digits < marker.size()) return false;
  if (rel.compare(digits - marker.size(), marker.size(), marker) != 0) return false;
  base = rel.substr(0, digits - marker.size());
  return true;
}

std::string VolumeTrash(const std::string& volume) {
  return volume + ".Trash-" + std::to_string(getuid()) + "/";
}

// The contents of every file in the trash of the test's home, and in the trash at the top of a
// file system mounted at `volume` ("" for none).
std::multiset<std::string> TrashedContents(const std::string& volume) {
  std::multiset<std::string> contents;
  const std::string home = EnvOr("XDG_DATA_HOME", "") + "/Trash/";
  for (const std::string& trash : {home, volume.empty() ? "" : VolumeTrash(volume)}) {
    if (trash.empty()) continue;
    for (const std::string& rel : RelativeEntries(trash + "files/"))
      if (rel.back() != '/') contents.insert(ReadFile(trash + "files/" + rel));
  }
  return contents;
}

enum class Action { Publish, Refresh, Move, MoveAcrossFileSystems, PublishWithoutXattrs };

const char* Switch(Action action) {
  switch (action) {
    case Action::Publish:
    case Action::PublishWithoutXattrs: return "--publish";
    case Action::Refresh: return "--refresh";
    default: return "--move";
  }
}

bool IsMove(Action action) { return action == Action::Move || action == Action::MoveAcrossFileSystems; }
bool IsPublish(Action action) {
  return action == Action::Publish || action == Action::PublishWithoutXattrs;
}

class KillTest : public ::testing::TestWithParam<Action> {
 protected:
  void SetUp() override {
    base = MakeTempFolder("kill");
    src = base + "src/";
    dst = base + "dst/";
    outside = base + "outside/";
    ChooseScenario(NoXattrs());
    if (NoXattrs()) {
      // The target inside the mount, with the outside name of the linked file beside it.
      volume = base + "ramfs/";
      MakeFolder(volume);
      mount = std::make_unique<TmpfsMount>(volume, "1g", "ramfs");
      if (!mount->Mounted()) GTEST_SKIP() << mount->error << " (mounting needs root)";
      dst = volume + "dst/";
      outside = volume + "outside/";
    }
    if (GetParam() == Action::MoveAcrossFileSystems) {
      MakeFolder(dst);
      mount = std::make_unique<TmpfsMount>(dst, "256m");
      if (!mount->Mounted()) {
        GTEST_SKIP() << "a move across file systems needs a tmpfs target, and " << mount->error
                     << " (mounting needs root)";
      }
    }
  }
  void TearDown() override { mount.reset(); }
  bool NoXattrs() const { return GetParam() == Action::PublishWithoutXattrs; }

  // Source and target as the run finds them; an empty trash.
  void Prepare() {
    RemoveAll(EnvOr("XDG_DATA_HOME", "") + "/Trash");
    if (!volume.empty()) RemoveAll(VolumeTrash(volume));
    if (mount && !NoXattrs()) {
      for (const std::string& rel : RelativeEntries(dst)) RemoveAll(dst + rel);
    } else {
      RemoveAll(dst);
      MakeFolder(dst);
    }
    if (IsMove(GetParam()) || !Exists(src)) {
      RemoveAll(src);
      MakeFolder(src);
      WriteSource(src);
      sourceListing = ListTree(src);
    }
    if (!IsMove(GetParam())) WriteOldTarget(dst, outside);
    outsideTime = Info(outside + "linked.bin").mtimeSec;
  }

  // --readonly: a read-only source may be moved, and a target that a kill left with a
  // read-only source's bits but without its time stamp may be finished.
  std::vector<std::string> Args() const {
    std::vector<std::string> args = {src, dst, Switch(GetParam()), "--readonly", "--run", "--hide"};
    if (NoXattrs()) args.push_back("--newer");
    return args;
  }

  void CheckAfterKill();
  void CheckMoveAfterKill();
  std::vector<std::string> SetAsideFiles() const;
  void CheckFinal(const ProgramResult& result, const std::vector<std::string>& setAside);
  void CheckMoveFinal(const ProgramResult& result);

  // The outside name of kLinked: never written through.
  void CheckOutsideName();

  std::string base, src, dst, outside, sourceListing;
  int64_t outsideTime = 0;
  std::string volume;  // where the target's own file system is mounted, if it has one
  std::unique_ptr<TmpfsMount> mount;
};

void KillTest::CheckOutsideName() {
  auto old = TheScenario().oldTarget.find(kLinked);
  if (old == TheScenario().oldTarget.end()) return;
  EXPECT_TRUE(ReadFile(outside + "linked.bin") == old->second) << "written through a hard link";
  EXPECT_EQ(Info(outside + "linked.bin").mtimeSec, outsideTime);
}

void KillTest::CheckAfterKill() {
  EXPECT_EQ(ListTree(src), sourceListing) << "the source changed";
  const Scenario& s = TheScenario();
  for (const std::string& rel : RelativeEntries(dst)) {
    if (rel.back() == '/') continue;
    const EntryInfo info = Info(dst + rel);
    ASSERT_TRUE(info.file) << rel;
    const std::string content = ReadFile(dst + rel);
    std::string setAsideOf;
    if (const TreeFile* f = SourceFile(rel)) {
      // A stamped file is taken as up to date by the next run: it must be whole, with its bits.
      if (info.mtimeSec == f->mtime) {
        EXPECT_TRUE(content == f->content) << rel << " has the source's time stamp, not its bytes";
        EXPECT_EQ(info.mode, f->mode) << rel;
      }
    } else if (SetAsideBase(rel, setAsideOf)) {
      auto old = s.oldTarget.find(setAsideOf);
      ASSERT_NE(old, s.oldTarget.end()) << rel << " is set aside, but there was no old target";
      // Beside a linked target: the new copy before the exchange, whole, or the old inode after.
      const bool newCopy = setAsideOf == kLinked && content == SourceFile(kLinked)->content;
      EXPECT_TRUE(content == old->second || newCopy) << rel << " does not hold the old target whole";
    } else if (s.oldTarget.count(rel)) {
      EXPECT_TRUE(content == s.oldTarget.at(rel)) << rel << " (only in the target) changed";
    } else {
      ADD_FAILURE() << "unexpected file in the target: " << rel;
    }
  }
  // Nothing of the old target is lost: an old content that was given up whole is in place, set
  // aside or in the trash. (An in-place update gives its changed blocks up one by one.)
  const std::multiset<std::string> trashed = TrashedContents(volume);
  for (const auto& [rel, old] : s.oldTarget) {
    const TreeFile* f = SourceFile(rel);
    if (f && old.size() <= f->content.size()) continue;
    bool kept = ReadFile(dst + rel) == old || trashed.count(old) > 0;
    for (int n = 1; n <= 3 && !kept; ++n)
      kept = ReadFile(dst + rel + ".Dorvalin" + std::to_string(n)) == old;
    EXPECT_TRUE(kept) << "the old " << rel << " is lost";
  }
  CheckOutsideName();
}

void KillTest::CheckMoveAfterKill() {
  for (const TreeFile& f : TheScenario().source) {
    const EntryInfo there = Info(src + f.rel), moved = Info(dst + f.rel);
    EXPECT_TRUE(there.exists || moved.exists) << f.rel << " is lost";
    if (there.exists) {
      EXPECT_TRUE(ReadFile(src + f.rel) == f.content) << f.rel << " changed in the source";
      EXPECT_EQ(there.mtimeSec, f.mtime) << f.rel;
      EXPECT_EQ(there.mode, f.mode) << f.rel;
    }
    // A moved file is put in place whole, with its time stamp and bits.
    if (moved.exists) {
      EXPECT_TRUE(ReadFile(dst + f.rel) == f.content) << f.rel << " is not whole in the target";
      EXPECT_EQ(moved.mtimeSec, f.mtime) << f.rel;
      EXPECT_EQ(moved.mode, f.mode) << f.rel;
    }
  }
  for (const std::string& rel : RelativeEntries(dst)) {
    if (rel.back() != '/') {
      EXPECT_NE(SourceFile(rel), nullptr) << "unexpected file: " << rel;
    }
  }
}

std::vector<std::string> KillTest::SetAsideFiles() const {
  std::vector<std::string> found;
  std::string base;
  for (const std::string& rel : RelativeEntries(dst))
    if (SetAsideBase(rel, base)) found.push_back(rel);
  return found;
}

// `setAside`: the set-aside files there were before the run.
void KillTest::CheckFinal(const ProgramResult& result, const std::vector<std::string>& setAside) {
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(ListTree(src), sourceListing) << "the source changed";
  for (const TreeFile& f : TheScenario().source) {
    const EntryInfo info = Info(dst + f.rel);
    EXPECT_TRUE(ReadFile(dst + f.rel) == f.content)
        << f.rel << " differs from the source\n" << ReadFile(LogPath());
    EXPECT_EQ(info.mtimeSec, f.mtime) << f.rel;
    EXPECT_EQ(info.mode, f.mode) << f.rel;
  }
  CheckOutsideName();
  // Every set-aside file is named; Refresh then removes it with the rest the source lacks. The
  // temporary of a linked target's exchange is ours and goes without a word.
  const std::string log = ReadFile(LogPath());
  int reported = 0;
  for (const std::string& rel : setAside) {
    if (rel.compare(0, strlen(kLinked), kLinked) == 0) {
      EXPECT_FALSE(Exists(dst + rel)) << rel;
      EXPECT_EQ(CountLines(log, "Error: " + dst + rel), 0) << log;
      continue;
    }
    EXPECT_EQ(CountLines(log, "Error: " + dst + rel + " holds the old content"), 1) << log;
    EXPECT_EQ(Exists(dst + rel), IsPublish(GetParam())) << rel;
    ++reported;
  }
  for (const std::string& rel : RelativeEntries(dst)) {
    if (rel.back() == '/' || SourceFile(rel)) continue;
    EXPECT_TRUE(IsPublish(GetParam())) << rel << " is left";
  }
  EXPECT_EQ(result.exitCode, reported == 0 ? 0 : 1) << result.err;
}

void KillTest::CheckMoveFinal(const ProgramResult& result) {
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  for (const TreeFile& f : TheScenario().source) {
    const EntryInfo info = Info(dst + f.rel);
    EXPECT_TRUE(ReadFile(dst + f.rel) == f.content) << f.rel << " is not in the target";
    EXPECT_EQ(info.mtimeSec, f.mtime) << f.rel;
    EXPECT_EQ(info.mode, f.mode) << f.rel;
    EXPECT_FALSE(Exists(src + f.rel)) << f.rel << " is still in the source";
  }
  for (const std::string& rel : RelativeEntries(dst)) {
    if (rel.back() != '/') {
      EXPECT_NE(SourceFile(rel), nullptr) << "unexpected file: " << rel;
    }
  }
}

TEST_P(KillTest, EveryKillLeavesOldNewOrMarkedFilesAndTheNextRunFinishes) {
  // An uninterrupted run first: it must do the whole job, and it sets the time scale.
  Prepare();
  const auto start = std::chrono::steady_clock::now();
  ProgramResult result = RunProgram(Args());
  auto scale = std::chrono::steady_clock::now() - start;
  if (IsMove(GetParam())) {
    CheckMoveFinal(result);
  } else {
    CheckFinal(result, {});
  }
  ASSERT_FALSE(HasFailure()) << result.err;

  int interrupted = 0;
  for (int i = 0; i < kKillPoints && !HasFatalFailure(); ++i) {
    const auto delay = scale * (i + 1) / (kKillPoints + 1);
    SCOPED_TRACE("killed after " +
                 std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
                 " us");
    Prepare();
    RunningProgram program;
    ASSERT_TRUE(program.Start(Args()));
    const auto started = std::chrono::steady_clock::now();
    while (program.Running() && std::chrono::steady_clock::now() - started < delay)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    const auto ran = std::chrono::steady_clock::now() - started;
    program.Signal(SIGKILL);
    const ProgramResult killed = program.Wait();
    interrupted += killed.signal == SIGKILL;
    // A run quicker than the first (its final flush has less to do) sets the scale of the rest.
    if (killed.signal != SIGKILL) scale = std::min(scale, ran);
    if (IsMove(GetParam())) {
      CheckMoveAfterKill();
      CheckMoveFinal(RunProgram(Args()));
    } else {
      CheckAfterKill();
      const std::vector<std::string> setAside = SetAsideFiles();
      CheckFinal(RunProgram(Args()), setAside);
    }
  }
  // Most kills land in the middle of a run; many must, or little was shown.
  EXPECT_GE(interrupted, kKillPoints / 4);
  // Without extended attributes the marks were kept in the journal.
  if (NoXattrs()) EXPECT_TRUE(Exists(EnvOr("XDG_STATE_HOME", "") + "/Dorvalin/Unfinished"));
  RecordProperty("interrupted", interrupted);
}

INSTANTIATE_TEST_SUITE_P(Actions, KillTest,
                         ::testing::Values(Action::Publish, Action::Refresh, Action::Move,
                                           Action::MoveAcrossFileSystems,
                                           Action::PublishWithoutXattrs),
                         [](const ::testing::TestParamInfo<Action>& info) {
                           switch (info.param) {
                             case Action::Publish: return std::string("Publish");
                             case Action::Refresh: return std::string("Refresh");
                             case Action::Move: return std::string("Move");
                             case Action::PublishWithoutXattrs:
                               return std::string("PublishWithoutXattrs");
                             default: return std::string("MoveAcrossFileSystems");
                           }
                         });

}  // namespace
}  // namespace dorvalin::testing
