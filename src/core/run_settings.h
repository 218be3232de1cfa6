#pragma once
// Settings a run reads at its start, besides the pair in hand: the mass-deletion guard, and what
// the command line allows for this run alone.

#include <cstdint>

namespace dorvalin {

struct RunSettings {
  // A Refresh or Delete that would trash more than this percent of the target's files and more
  // than this many files asks first; 0 in either turns the guard off.
  int64_t deleteGuardPercent = 50;
  int64_t deleteGuardFiles = 100;
  // How many logs of earlier runs are kept beside the log (Dorvalin.log.1 ...); 0 keeps none.
  int64_t keepLogs = 10;
  // Threads that copy new files (missing targets) while the run goes on; 1 copies each one in
  // turn, 0 takes the default (kDefaultCopyWorkers, at most one per core).
  int64_t copyWorkers = 0;
  // --allow-deletions: this run passes the guard without asking.
  bool allowDeletions = false;
};

}  // namespace dorvalin
