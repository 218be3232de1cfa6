#pragma once
// What a printed preview plans: its copies, updates, moves, renames and deletions, counted from
// the ticked report lines as they are written, with the bytes that copies and updates would
// write at most.

#include <cstdint>
#include <string>

#include "core/report_line.h"

namespace dorvalin {

class PlannedTotals {
 public:
  // Counts `line` when it plans an operation (a ticked "Copy: ", "Update: ", "Move: ",
  // "Rename: " or "Delete: " line). Returns the size of the file it names, read from the disk
  // now; -1 for a line that plans nothing or names no regular file. A relative name (the
  // copier's form) is below `sourceFolder`.
  int64_t Add(const ReportLine& line, const std::string& sourceFolder);
  // "Planned: 120 copies (1.2GB), 3 updates (at most 40.0MB), 7 deletions."; kinds with none
  // are left out ("Planned: nothing." when all are).
  std::string Text() const;

 private:
  enum Kind { kCopies, kUpdates, kMoves, kRenames, kDeletions, kKinds };
  int64_t m_count[kKinds] = {};
  uint64_t m_bytes[kKinds] = {};
};

}  // namespace dorvalin
