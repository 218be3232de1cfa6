#include "engine/pair_validation.h"

#include <limits.h>
#include <stdlib.h>

#include "core/job_model.h"
#include "core/path_helpers.h"
#include "core/report_vocabulary.h"
#include "platform/environment.h"
#include "platform/fs.h"

namespace dorvalin {

namespace {

NormalizedPair Fail(NormalizedPair pair, const std::string& message, bool stop) {
  pair.error = message;
  pair.stop = stop;
  return pair;
}

std::string RealFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved)) return AddBackslash(resolved);
  return AddBackslash(folder);
}

// `path` with its pieces up to the last ".." resolved as the system resolves them (through a link
// on the way, as `cp` would go), so that no root of a run lies by its text inside another one
// (".../Photos/../backup/" is not below ".../Photos/"). A path whose beginning cannot be resolved
// is kept, and fails where a missing folder does.
std::string WithoutDotDot(const std::string& path) {
  size_t end = std::string::npos;  // just past the last ".." piece
  for (size_t start = 0; start < path.size();) {
    size_t sep = path.find(kSep, start);
    if (sep == std::string::npos) sep = path.size();
    if (sep - start == 2 && path.compare(start, 2, "..") == 0) end = sep;
    start = sep + 1;
  }
  if (end == std::string::npos || path[0] != kSep) return path;
  char resolved[PATH_MAX];
  if (!realpath(path.substr(0, end).c_str(), resolved)) return path;
  const std::string folder = resolved;
  return (folder == "/" ? std::string() : folder) + path.substr(end);
}

bool IsPatternOrFolder(const std::string& source) {
  return EndsWithSep(source) || source.find('*') != std::string::npos;
}

NormalizedPair SingleFile(NormalizedPair p) {
  p.singleFile = true;
  p.sourceFolder = GetParentPath(p.source);
  // A target naming an existing folder takes the file into that folder.
  if (!EndsWithSep(p.target) && !p.target.empty() && IsFolder(p.target))
    p.target = AddBackslash(p.target);
  if (!EndsWithSep(p.target)) {
    p.targetFolder = GetParentPath(p.target);
    p.fileTarget = p.target;
    return p;
  }
  if (!IsFolder(p.target))
    return Fail(p, report::PathMessage(p.target, " does not exist."), false);
  p.targetFolder = p.target;
  p.fileTarget = p.target + GetFileName(p.source);
  return p;
}

// A target typed without its separator whose last piece holds no wildcard names the target
// folder itself: cut to its parent, the files would land beside the folder the user named.
bool NamesItsOwnFolder(const std::string& target) {
  return !EndsWithSep(target) && GetFileName(target).find('*') == std::string::npos;
}

NormalizedPair FolderSource(NormalizedPair p, int action) {
  const std::string folder = GetParentPath(p.source);
  if (!IsFolder(folder)) return Fail(p, report::PathMessage(folder, " does not exist."), true);
  if (IsFolder(p.target)) p.target = AddBackslash(p.target);
  if (action == kDelete) return p;
  if (NamesItsOwnFolder(p.target)) {
    if (platform::StatEntry(p.target).Exists())
      return Fail(p, "Target is a file, not a folder: " + report::PathMessage(p.target, ""), true);
    return Fail(p, report::PathMessage(p.target, " does not exist."), true);
  }
  // Sync and Refresh walk the whole target folder: never a parent the user did not name.
  if ((action == kSync || action == kRefresh) && !EndsWithSep(p.target))
    return Fail(p, report::PathMessage(p.target, " does not exist."), true);
  p.target = GetParentPath(p.target);
  // The folder of a source typed without its separator is created by the run itself.
  const bool created = !p.createFolder.empty() && p.target == p.createFolder;
  if (!created && !IsFolder(p.target))
    return Fail(p, report::PathMessage(p.target, " does not exist."), true);
  if (FolderInside(p.target, folder) || FolderInside(folder, p.target)) {
    return Fail(p, "Source and target folders lie inside each other: " +
                       report::PathMessage(folder, " and ") + report::PathMessage(p.target, ""),
                true);
  }
  return p;
}

}  // namespace

bool FolderInside(const std::string& inner, const std::string& outer) {
  const std::string a = RealFolder(inner), b = RealFolder(outer);
  return a.compare(0, b.size(), b) == 0;
}

NormalizedPair NormalizePair(int action, const std::string& source, const std::string& target) {
  NormalizedPair p;
  // "~/" typed in a field means the home folder.
  p.source = WithoutDotDot(platform::ExpandHome(source));
  p.target = WithoutDotDot(platform::ExpandHome(target));
  const bool deleteWithoutTarget = action == kDelete && !source.empty() && target.empty();
  if (!deleteWithoutTarget && (source.empty() || target.empty()))
    return Fail(p, "Enter source and target files.", true);
  if (p.source == p.target) return Fail(p, "Source and target are the same.", true);
  if (!IsPatternOrFolder(p.source) && EndsWithSep(p.target) && IsFolder(p.source)) {
    // A folder typed without its separator goes into a folder of its name in the target.
    p.target = AddBackslash(p.target + GetFileName(p.source));
    p.source = AddBackslash(p.source);
    p.createFolder = p.target;
  }
  if (!IsPatternOrFolder(p.source)) return SingleFile(p);
  return FolderSource(p, action);
}

}  // namespace dorvalin
