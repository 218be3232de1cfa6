#include "transfer/date_options.h"

#include "core/engine.h"
#include "core/time_rule.h"

namespace dorvalin {

bool DateOptionsKeepTarget(const Engine& e, int64_t targetTime, int64_t sourceTime) {
  return e.job.NoDateCompare() ||
         (e.job.UpdateByDate() && TargetIsNewer(targetTime, sourceTime, e.state.FatTimes));
}

}  // namespace dorvalin
