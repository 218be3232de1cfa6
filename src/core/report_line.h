#pragma once
// A report line: one operation, planned or done, as it goes to the log and the preview list.
// A report is made of pieces (its "Copied: " line, its "From: " line, ...); each piece keeps the
// exact path it names, so the preview list can hand the real bytes back to the selective run
// while the log shows them escaped.

#include <string>
#include <vector>

namespace dorvalin {

// What a report says about the run, for the exit status and the console host's streams.
enum class ReportKind {
  Info,     // start, header, summary, and the lines of a planned or done operation
  Failure,  // "... Failed: ", "NOT ...", "Error: " lines
  Summary,  // the "Done." line at the end of a run
};

struct ReportPiece {
  std::string prefix;  // the vocabulary's text before the path ("Copied: ", "From: ", "Action: ...")
  std::string path;    // exact bytes of the named path; empty when the piece names none
  bool hasPath = false;

  // The piece as the log shows it: the prefix and the escaped path.
  std::string Text() const;
};

// One entry of a preview list: the piece of a report line (its exact path kept) and its tick.
struct PreviewEntry {
  ReportPiece piece;
  bool ticked = false;
};

struct ReportLine {
  std::vector<ReportPiece> pieces;
  ReportKind kind = ReportKind::Info;
  bool checked = false;  // in a preview, the first piece's entry is ticked
  bool append = true;    // false restarts the log (the start line of a run)

  // The whole report as written to the log: the pieces joined by line feeds.
  std::string Text() const;
};

// Writes a path for a report line: line feed, carriage return and backslash become \n, \r and
// \\, and bytes that are not valid UTF-8 become \xHH, so that no name can start a line of its own.
std::string EscapePath(const std::string& path);

// Undoes EscapePath. Text that holds no escapes comes back unchanged.
std::string UnescapePath(const std::string& text);

}  // namespace dorvalin
