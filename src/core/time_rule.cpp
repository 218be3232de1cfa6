#include "core/time_rule.h"

#include "core/job_model.h"
#include "core/run_state.h"
#include "platform/fat_times.h"

namespace dorvalin {

namespace {

constexpr int64_t kFatSlack = 2;
constexpr int64_t kHour = 3600;

int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

void ChooseTimeRule(RunState& state, int action) {
  const std::string key = std::to_string(action == kSync) + state.TargetFolder + '\0' +
                          state.SourceFolder;
  if (key == state.TimeRuleRoots) return;
  state.TimeRuleRoots = key;
  state.FatTimes = platform::OnFatFileSystem(state.TargetFolder) ||
                   (action == kSync && platform::OnFatFileSystem(state.SourceFolder));
}

bool SameModTime(int64_t a, int64_t b, bool fatTimes) {
  if (!fatTimes) return a == b;
  const int64_t d = Distance(a, b);
  return d <= kFatSlack || Distance(d, kHour) <= kFatSlack;
}

bool TargetIsNewer(int64_t target, int64_t source, bool fatTimes) {
  return fatTimes ? target - source > kFatSlack : target > source;
}

}  // namespace dorvalin
