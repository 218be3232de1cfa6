#pragma once
// The action log as the log viewer lists it: one unticked entry per line, and the folders of the
// last pair ("Source: " and "Target: " lines) as the bases of relative paths.

#include <cstdint>
#include <string>
#include <vector>

#include "session/entry_list_model.h"

namespace dorvalin {

// A log of this many bytes or more goes to the desktop's program instead of the list.
constexpr uint64_t kLogListLimit = 64000;

struct LogListing {
  std::vector<EntryListModel::Entry> lines;  // the lines as written (escaped), unticked
  std::string sourcePath, targetPath;        // unescaped; the last such line wins
};

// Whether a log line is an operation, as a preview would tick it ("Copied: a.txt", "Deleted:
// old/"): not the start line, a header, a continuation ("From: ", "To: ", "Than: "), a failure,
// a blank line or the summary.
bool IsOperationLine(const std::string& line);

// Cuts the log's text into its lines (each operation with a check box, unticked; a last line
// without its line feed counts too).
LogListing ReadLogListing(const std::string& text);

}  // namespace dorvalin
