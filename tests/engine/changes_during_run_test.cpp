// Files that change while a run is under way: a source that grows, shrinks, disappears or is
// replaced between the scan and its copy or during it, and a target that is replaced or made
// during its copy. The change is made from the host's yield at the chosen moment. Nothing is
// reported as copied that was not, nothing another program put at the target is stamped or
// removed, and the next run brings the target up to date.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/job_model.h"
#include "support/sync_fixtures.h"

namespace dorvalin::testing {
namespace {

constexpr int64_t kOld = 1500000000;
constexpr int64_t kNew = 1600000000;
constexpr size_t kSize = kBlock + kBlock / 4;  // two blocks, and a progress yield before the first

enum class When { BeforeCopy, AtFirstBlock };
enum class Target { None, SameSizeSecondBlockDiffers, Longer };
enum class Change { Grow, Shrink, Remove, ReplaceSourceKeepingStamp, ReplaceTarget, MakeTarget };

struct ChangeCase {
  const char* what;
  When when;
  Target target;
  Change change;
  const char* lines;  // the operation lines, each followed by "|"
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class ChangesDuringRun : public ::testing::TestWithParam<ChangeCase> {
 protected:
  void SetUp() override {
    src = MakeTempFolder("src");
    dst = MakeTempFolder("dst");
    source = SeededBytes(kSize, 1);
    WriteFile(src + "f", source);
    SetMtime(src + "f", kNew);
    const ChangeCase& c = GetParam();
    if (c.target == Target::SameSizeSecondBlockDiffers) old = source, old[kBlock + 7] ^= 1;
    if (c.target == Target::Longer) old = SeededBytes(kSize + kBlock, 2);
    if (!old.empty()) {
      WriteFile(dst + "f", old);
      SetMtime(dst + "f", kOld);
    }
  }

  // Another program at work: what it leaves at the source, and at the target (empty: nothing).
  void MakeChange() {
    switch (GetParam().change) {
      case Change::Grow:
        source += SeededBytes(1000, 3);
        WriteFile(src + "f", source);
        break;
      case Change::Shrink:
        source.resize(kBlock / 2);
        ASSERT_EQ(truncate((src + "f").c_str(), off_t(source.size())), 0);
        break;
      case Change::Remove:
        ASSERT_EQ(unlink((src + "f").c_str()), 0);
        source.clear();
        break;
      case Change::ReplaceSourceKeepingStamp:
        // Same size, same time stamp, other bytes: put in place the way editors save.
        source = SeededBytes(kSize, 4);
        WriteFile(src + "new", source);
        SetMtime(src + "new", kNew);
        ASSERT_EQ(rename((src + "new").c_str(), (src + "f").c_str()), 0);
        break;
      case Change::ReplaceTarget:
      case Change::MakeTarget:
        intruder = "written by another program";
        WriteFile(dst + "other", intruder);
        SetMtime(dst + "other", kOld + 5);
        ASSERT_EQ(rename((dst + "other").c_str(), (dst + "f").c_str()), 0);
        break;
    }
  }

  std::string src, dst, source, old, intruder;
};

TEST_P(ChangesDuringRun, NothingIsReportedAsCopiedThatWasNot) {
  const ChangeCase& c = GetParam();
  {
    TestEngine t;
    t.job.source = src;
    t.job.target = dst;
    bool changed = false;
    t.host.onYield = [&] {
      const bool copying = t.display.CaptionText(Caption::lblCopying).find("ing: f") != std::string::npos;
      const bool walking = !t.display.CaptionText(Caption::lblTotalFiles).empty();
      if (changed || !(c.when == When::AtFirstBlock ? copying : walking)) return;
      changed = true;
      MakeChange();
    };
    t.Run();
    ASSERT_TRUE(changed);
    EXPECT_EQ(Joined(ActionLines(t)), Expand(c.lines, src, dst));
    const bool copied = Joined(ActionLines(t)).find("Copy Failed") == std::string::npos &&
                        t.engine.state.CopiedCount == 1;
    if (copied) {
      EXPECT_TRUE(ReadFile(dst + "f") == source);
      EXPECT_EQ(GetMtime(dst + "f"), GetMtime(src + "f"));
    } else {
      EXPECT_EQ(t.engine.state.CopiedCount, 0);
      EXPECT_EQ(t.engine.state.WrittenBytes, 0u);
    }
  }
  if (!intruder.empty()) {
    // What another program put there stays as it was, and nothing of ours is left beside it
    // but the old content.
    EXPECT_EQ(ReadFile(dst + "f"), intruder);
    EXPECT_EQ(GetMtime(dst + "f"), kOld + 5);
    return;
  }
  if (c.change == Change::Remove) return;
  TestEngine again;
  again.job.source = src;
  again.job.target = dst;
  again.Run();
  EXPECT_TRUE(ReadFile(dst + "f") == source);
  EXPECT_EQ(GetMtime(dst + "f"), GetMtime(src + "f"));
}

constexpr const char* kFailedNew = "Copied: f|Copy Failed: {D}f\nFrom: {S}f|";
constexpr const char* kFailedUpdate = "Updated: f|Copy Failed: {D}f\nFrom: {S}f|";

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesDuringRun,
    ::testing::Values(
        // Between the scan and the copy: the copier copies what is there when it comes.
        ChangeCase{"grows_before_copy", When::BeforeCopy, Target::None, Change::Grow,
                   "Copied: f|"},
        ChangeCase{"shrinks_before_copy", When::BeforeCopy, Target::Longer, Change::Shrink,
                   "Updated: f|"},
        ChangeCase{"disappears_before_copy", When::BeforeCopy, Target::None, Change::Remove,
                   "Error: {S}f does not exist.|"},
        // While it is copied: the copy does not match the source and is a failure.
        ChangeCase{"grows_during_copy", When::AtFirstBlock, Target::None, Change::Grow,
                   kFailedNew},
        ChangeCase{"shrinks_during_copy", When::AtFirstBlock, Target::None, Change::Shrink,
                   "Copy Failed: {D}f\nFrom: {S}f|"},
        ChangeCase{"shrinks_during_update", When::AtFirstBlock, Target::SameSizeSecondBlockDiffers,
                   Change::Shrink, "Copy Failed: {D}f\nFrom: {S}f|"},
        ChangeCase{"disappears_during_copy", When::AtFirstBlock, Target::None, Change::Remove,
                   kFailedNew},
        ChangeCase{"replaced_keeping_its_stamp_during_copy", When::AtFirstBlock, Target::None,
                   Change::ReplaceSourceKeepingStamp, kFailedNew},
        ChangeCase{"replaced_keeping_its_stamp_during_update", When::AtFirstBlock,
                   Target::SameSizeSecondBlockDiffers, Change::ReplaceSourceKeepingStamp,
                   kFailedUpdate},
        // The target, while it is written.
        ChangeCase{"target_replaced_during_update", When::AtFirstBlock,
                   Target::SameSizeSecondBlockDiffers, Change::ReplaceTarget, kFailedUpdate},
        ChangeCase{"target_made_during_copy", When::AtFirstBlock, Target::None,
                   Change::MakeTarget, kFailedNew},
        ChangeCase{"target_made_during_set_aside_copy", When::AtFirstBlock, Target::Longer,
                   Change::MakeTarget, kFailedUpdate}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.what; });

}  // namespace
}  // namespace dorvalin::testing
