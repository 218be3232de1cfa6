#pragma once
// Turning a report line back into the path it names, for the Open and Show commands of the list.

#include <string>

#include "core/report_line.h"

namespace dorvalin {

struct LinePathContext {
  bool sourcePathSet = false;  // the window's SourcePath is not empty (the log viewer)
  bool targetPathSet = false;  // the window's TargetPath is not empty
  bool escaped = false;        // the line is log text: its path is written escaped
};

// Returns whether `path` is absolute (it starts with the separator).
bool IsAbsolutePath(const std::string& path);

// Returns the full path that report line `line` names, with `base` put in front of a relative
// path where the line's prefix asks for it. The prefixes are tested in a fixed order (the long
// read-only failures before their short beginnings); a line that begins with none of them is a
// path as a whole. An escaped line has its path unescaped.
std::string GetLinePath(const std::string& line, const std::string& base,
                        const LinePathContext& context = {});

// The same for one entry of a preview list, whose exact path is known: the path is taken as it
// is, never re-read from the shown text.
std::string GetPiecePath(const ReportPiece& piece, const std::string& base,
                         const LinePathContext& context = {});

}  // namespace dorvalin
