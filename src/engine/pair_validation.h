#pragma once
// The checks and normalisation of a pair's source and target before a run. No side effects:
// the driver shows the error, sets the stop request and creates folders; the preview window's
// selective run normalises the roots of a preview with the very same rules.

#include <string>

namespace dorvalin {

struct NormalizedPair {
  std::string source;        // working source: a folder (with separator), a pattern or a file
  std::string target;        // working target
  bool singleFile = false;   // the source names one file
  std::string fileTarget;    // single file: the full target path handed to the action
  std::string sourceFolder;  // single file: the roots for report lines
  std::string targetFolder;
  std::string createFolder;  // a folder a run creates first ("" for none)
  std::string error;         // shown with ShowError when not empty; the pair is not run
  bool stop = false;         // the error also sets the stop request
};

// Validates and normalises the typed `source` and `target` for `action`: empty fields, source
// equal to target, a folder typed without its separator, the single-file forms, a missing source
// folder, a missing target folder (a target typed without its separator names the folder
// itself, never its parent), and source and target folders that lie inside each other.
NormalizedPair NormalizePair(int action, const std::string& source, const std::string& target);

// Returns whether `inner` is `outer` or lies inside it, after following links in both (folders
// that do not exist are compared as typed).
bool FolderInside(const std::string& inner, const std::string& outer);

}  // namespace dorvalin
