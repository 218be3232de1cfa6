// The copy workers and Stop: the files in hand are finished and reported, the reports come in
// the order of the scan, and every file on the disk has its line and no other file is there.

#include "transfer/copy_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "support/seeded_bytes.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

std::string MakeSmallTree() {
  const std::string src = MakeTempFolder("src");
  uint32_t seed = 1;
  for (int d = 0; d < 20; ++d) {
    for (int f = 0; f < 50; ++f) {
      const std::string path = src + "d" + std::to_string(d) + "/f" + std::to_string(f);
      WriteFile(path, SeededBytes(seed % 9000, seed));
      SetMtime(path, 1600000000 + seed++);
    }
  }
  return src;
}

std::vector<std::string> CopyInto(const std::string& src, const std::string& dst, int workers,
                                  int stopAtYield, TestEngine& t) {
  t.job.source = src;
  t.job.target = dst;
  t.engine.settings.copyWorkers = workers;
  int yields = 0;
  t.host.onYield = [&] {
    if (++yields == stopAtYield) t.engine.stop.Request();
  };
  t.Run();
  return ActionLines(t);
}

struct TouchCase {
  const char* pending;  // the target of a file in hand
  const char* next;     // the target of the next file decided
  bool waits;           // whether the next file waits for the one in hand
};

// On a disk that ignores letter case the next file waits for one in hand that writes its name,
// however that disk folds it, or the set-aside name its old content may go to.
TEST(CopyWorkers, AFileWaitsForOneInHandThatMayWriteItsName) {
  for (const TouchCase& c : {
           TouchCase{"d/Photo.JPG", "d/photo.jpg", true},
           TouchCase{"d/\xc3\x84pfel", "d/\xc3\xa4pfel", true},  // Äpfel, äpfel
           TouchCase{"d/\xc4\xb1.txt", "d/I.txt", true},          // dotless ı, as exFAT folds it
           TouchCase{"d/\xc3\xa9t\xc3\xa9", "d/e\xcc\x81te\xcc\x81", true},  // été, composed or not
           TouchCase{"d/X.DORVALIN1", "d/x", true},
           TouchCase{"d/x.Dorvalin1.Dorvalin2", "d/x.dorvalin1", true},
           TouchCase{"d/x.Dorvalin1.Dorvalin2", "d/X", true},
           TouchCase{"d/other", "d/x", false},
           TouchCase{"d/.Dorvalin1", "d/", false},
           TouchCase{"x.Dorvalin/y", "x", false},  // in a folder's name: no set-aside of x
       }) {
    const std::vector<std::string> pending = copier::TouchedNames(c.pending);
    const std::string next = copier::TouchedNames(c.next).front();
    EXPECT_EQ(std::count(pending.begin(), pending.end(), next) > 0, c.waits)
        << c.pending << " / " << c.next;
  }
}

TEST(CopyWorkers, StopFinishesAndReportsTheFilesInHandInScanOrder) {
  const std::string src = MakeSmallTree();
  TestEngine one;
  const std::vector<std::string> all = CopyInto(src, MakeTempFolder("all"), 1, 0, one);
  ASSERT_EQ(all.size(), 1000u);

  TestEngine t;
  const std::string dst = MakeTempFolder("dst");
  std::vector<std::string> lines = CopyInto(src, dst, 8, 300, t);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Stopped.");  // after the files in hand
  lines.pop_back();
  ASSERT_GT(lines.size(), 200u);
  ASSERT_LT(lines.size(), all.size());
  EXPECT_TRUE(std::equal(lines.begin(), lines.end(), all.begin()));
  EXPECT_EQ(t.engine.state.CopiedCount, int32_t(lines.size()));
  std::set<std::string> reported, onDisk;
  for (const std::string& line : lines) reported.insert(line.substr(std::string("Copied: ").size()));
  for (const std::string& entry : RelativeEntries(dst)) {
    if (entry.back() == '/') continue;
    onDisk.insert(entry);
    EXPECT_TRUE(ReadFile(dst + entry) == ReadFile(src + entry)) << entry;
    EXPECT_EQ(GetMtime(dst + entry), GetMtime(src + entry)) << entry;
  }
  EXPECT_EQ(onDisk, reported);
}

TEST(CopyWorkers, NeverMoreThanTheCoresAndOneTurnsThemOff) {
  TestEngine t;
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  for (const auto& [asked, expected] :
       std::vector<std::pair<int64_t, int>>{{0, std::min(copier::kDefaultCopyWorkers, cores)},
                                            {1, 1},
                                            {3, std::min(3, cores)},
                                            {100000, cores}}) {
    t.engine.settings.copyWorkers = asked;
    EXPECT_EQ(copier::CopyWorkersFor(t.engine), expected) << asked;
  }
  t.engine.settings.copyWorkers = 1;
  EXPECT_EQ(copier::PoolFor(t.engine), nullptr);
  t.engine.state.PreviewMode = true;
  t.engine.settings.copyWorkers = 4;
  EXPECT_EQ(copier::PoolFor(t.engine), nullptr);
}

}  // namespace
}  // namespace dorvalin::testing
