#pragma once
// Small path, name and size helpers shared by the whole program. Paths are byte strings with the
// platform separator; no helper normalises letter case, ".", ".." or doubled separators.

#include <cstdint>
#include <string>

#include "platform/fs.h"

namespace dorvalin {

using platform::kSep;

// Returns the text up to and including the last separator; "" when there is none.
std::string GetParentPath(const std::string& path);
// Returns the text after the last separator; "" when there is none (a bare name gives "").
std::string GetFileName(const std::string& path);
// Returns `path` with a separator appended unless it already ends with one ("" gives "/").
std::string AddBackslash(const std::string& path);
// Returns whether `path` ends with the separator (a folder entry).
bool EndsWithSep(const std::string& path);
// Returns `path` without one trailing separator.
std::string StripSep(const std::string& path);

// Returns the size text of the captions and log lines, with the user's locale: "0 bytes",
// "1,024 bytes", "1.5KB", "1,024.0KB", "5.00GB". Thresholds are strict (1024 stays in bytes).
std::string FormatSize(double bytes);
// Returns `value` with digit grouping and no decimals ("#,##0"), in the user's locale.
std::string FormatGrouped(uint64_t value);

// Returns the extension including the dot: the last 4, 3 or 2 characters when the name matches
// "*.???", "*.??" or "*.?", else the text from the last dot, else "".
std::string GetExtension(const std::string& name);
// Returns `path` when nothing exists there, else the first free "base(n)ext" in the same folder.
std::string GetUniqueName(const std::string& path);
// Returns whether `path` (with or without a trailing separator) names an existing folder,
// following a link; a folder without the execute permission is still a folder. "" is not.
bool IsFolder(const std::string& path);
// Gives the file at `path` the modification and access times of `source`, without following a
// link at `path`. Failures are not reported.
void SetFileDateTime(const std::string& path, const platform::FileStatus& source);

// Returns whether the whole `text` matches the whole `pattern`: ? one character, * any run,
// # one digit, [abc] [a-z] one of a set or range, [!abc] one not in the set. Exact case unless
// `ignoreCase`.
bool MatchPattern(const std::string& text, const std::string& pattern, bool ignoreCase = false);

}  // namespace dorvalin
