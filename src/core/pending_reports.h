#pragma once
// Work handed off by the copier whose reports are still to come. A run reports in the order of
// its scan whoever does the work: before any other report is written, and before the run counts
// or flushes, the reports of every file handed off earlier are written first.

#include <string>

namespace dorvalin {

struct Engine;

class PendingReports {
 public:
  virtual ~PendingReports() = default;
  // Whether reports are waiting to be written (false while they are being written).
  virtual bool Waiting() const = 0;
  // Waits for every handed-off file and writes its reports and counts, in the order handed off.
  virtual void Settle() = 0;
  // Whether a file handed off may write `target` or a name beside it that a decision on
  // `target` looks at: the same path but for letter case (a target that ignores case), or
  // `target` followed by ".Dorvalin" (a set-aside file).
  virtual bool Touches(const std::string& target) const = 0;
};

// Settle of the engine's pending reports, if it has any.
void SettleReports(Engine& engine);

}  // namespace dorvalin
