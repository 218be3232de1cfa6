#pragma once
// Every report line Dorvalin writes is composed here, and nowhere else. Readers of the log and of
// the preview list rely on these exact prefixes; a move or rename continues with "To: ", a copy
// with "From: ".

#include <cstdint>
#include <string>

#include "core/report_line.h"

namespace dorvalin::report {

// Prefixes that readers look for.
inline constexpr const char* kFrom = "From: ";
inline constexpr const char* kTo = "To: ";
inline constexpr const char* kSource = "Source: ";
inline constexpr const char* kTarget = "Target: ";
inline constexpr const char* kCopyFailed = "Copy Failed: ";
inline constexpr const char* kMoveFailed = "Move Failed: ";
inline constexpr const char* kRenameFailed = "Rename Failed: ";
inline constexpr const char* kDeleteFailed = "Delete Failed: ";
inline constexpr const char* kReadOnly = "File is Read-Only: ";
inline constexpr const char* kError = "Error: ";

// "Dorvalin 1.0 - Started at <date>" and an empty line; restarts the log.
ReportLine Start(const std::string& title, const std::string& dateTime);
// The pair header; "Target: " and "Exclude: " only when filled.
ReportLine PairHeader(const std::string& actionName, const std::string& description,
                      const std::string& source, const std::string& target,
                      const std::string& exclude);
// "Done.  1.5MB written in 5 Files, 2 Files deleted. <date>" between empty lines.
ReportLine Summary(const std::string& size, int32_t copied, int32_t deleted,
                   const std::string& dateTime);
// "Stopped.", just before the summary of a run the user stopped.
ReportLine Stopped();

// The copier's copy or update line. Full paths: verb target, "From: " source. Relative: the names
// below the roots, with "From: " only when they differ ignoring case.
ReportLine CopierChange(const std::string& verb, const std::string& target,
                        const std::string& source, bool fullPaths,
                        const std::string& sourceFolder, const std::string& targetFolder,
                        bool checked);
// verb target, "From: " source (Copy, Copy-Replace, ReportCopied).
ReportLine Copy(const std::string& verb, const std::string& target, const std::string& source,
                bool checked);
// verb source, "To: " target.
ReportLine Move(const std::string& verb, const std::string& source, const std::string& target,
                bool checked);
// "Rename: " (preview) or "Renamed: " source, "To: " target.
ReportLine Rename(bool preview, const std::string& source, const std::string& target,
                  bool checked);
// verb path (a folder without its trailing separator).
ReportLine Delete(const std::string& verb, const std::string& path, bool checked);
// "Newer: " target, "Than: " source.
ReportLine Newer(const std::string& target, const std::string& source);

ReportLine CopyFailed(const std::string& target, const std::string& source);
ReportLine MoveFailed(const std::string& source, const std::string& target);
ReportLine RenameFailed(const std::string& source, const std::string& target);
ReportLine DeleteFailed(const std::string& path);
// "Copy Failed: File is Read-Only: " target.
ReportLine ReadOnlyCopy(const std::string& target);
// "Move Failed: File is Read-Only: " source.
ReportLine ReadOnlyMove(const std::string& source);
// "NOT " verb "File is Read-Only: " path.
ReportLine ReadOnlyDelete(const std::string& verb, const std::string& path, bool checked);
// Undo of the last run: its header, an entry put back from the trash ("Restore: " in a preview,
// "Restored: " in a run), and what it cannot or will not take back (failure lines):
// "Cannot undo (updated in place): ", "Not restored (something else stands there): ",
// "Not restored (no longer in the trash): ", "Not removed (changed since the run): ",
// "Not moved back (something else stands there): ", "Not moved back (no longer there): ".
ReportLine UndoHeader(const std::string& journal);
ReportLine Restored(bool preview, const std::string& path, bool checked);
ReportLine RestoreFailed(const std::string& path);
ReportLine UndoRefused(const std::string& reason, const std::string& path);
inline constexpr const char* kUpdatedInPlace = "Cannot undo (updated in place): ";
inline constexpr const char* kRestoreInTheWay = "Not restored (something else stands there): ";
inline constexpr const char* kNoLongerInTrash = "Not restored (no longer in the trash): ";
inline constexpr const char* kChangedSinceRun = "Not removed (changed since the run): ";
inline constexpr const char* kMoveBackInTheWay = "Not moved back (something else stands there): ";
inline constexpr const char* kMovedAway = "Not moved back (no longer there): ";
// "Error: " message; the message is plain text.
ReportLine Error(const std::string& message);
// An error message about a path: the escaped path followed by `suffix` (" does not exist.").
std::string PathMessage(const std::string& path, const std::string& suffix);

}  // namespace dorvalin::report
