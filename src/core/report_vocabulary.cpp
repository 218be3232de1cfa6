#include "core/report_vocabulary.h"

#include <strings.h>

namespace dorvalin::report {

namespace {

ReportPiece Text(const std::string& text) { return ReportPiece{text, "", false}; }
ReportPiece WithPath(const std::string& prefix, const std::string& path) {
  return ReportPiece{prefix, path, true};
}

ReportLine Line(std::initializer_list<ReportPiece> pieces, bool checked,
                ReportKind kind = ReportKind::Info) {
  ReportLine line;
  line.pieces = pieces;
  line.checked = checked;
  line.kind = kind;
  return line;
}

ReportLine TwoPaths(const std::string& first, const std::string& path1,
                    const std::string& second, const std::string& path2, bool checked,
                    ReportKind kind = ReportKind::Info) {
  return Line({WithPath(first, path1), WithPath(second, path2)}, checked, kind);
}

std::string FileWord(int32_t count) { return count == 1 ? " File" : " Files"; }

}  // namespace

ReportLine Start(const std::string& title, const std::string& dateTime) {
  ReportLine line = Line({Text(title + " - Started at " + dateTime), Text("")}, false);
  line.append = false;
  return line;
}

ReportLine PairHeader(const std::string& actionName, const std::string& description,
                      const std::string& source, const std::string& target,
                      const std::string& exclude) {
  ReportLine line;
  line.pieces.push_back(Text(""));
  line.pieces.push_back(Text("Action: " + actionName + " " + EscapePath(description)));
  line.pieces.push_back(WithPath(kSource, source));
  if (!target.empty()) line.pieces.push_back(WithPath(kTarget, target));
  if (!exclude.empty()) line.pieces.push_back(Text("Exclude: " + EscapePath(exclude)));
  line.pieces.push_back(Text(""));
  return line;
}

ReportLine Summary(const std::string& size, int32_t copied, int32_t deleted,
                   const std::string& dateTime) {
  std::string body = "Done.  " + size + " written in " + std::to_string(copied) +
                     FileWord(copied) + ", " + std::to_string(deleted) + FileWord(deleted) +
                     " deleted. " + dateTime;
  return Line({Text(""), Text(body), Text("")}, false, ReportKind::Summary);
}

ReportLine Stopped() { return Line({Text("Stopped.")}, false); }

ReportLine CopierChange(const std::string& verb, const std::string& target,
                        const std::string& source, bool fullPaths,
                        const std::string& sourceFolder, const std::string& targetFolder,
                        bool checked) {
  if (fullPaths) return TwoPaths(verb, target, kFrom, source, checked);
  // Relative names are the paths below the roots.
  std::string relTarget = target.size() >= targetFolder.size() ? target.substr(targetFolder.size())
                                                                : target;
  std::string relSource = source.size() >= sourceFolder.size() ? source.substr(sourceFolder.size())
                                                                : source;
  if (relTarget == relSource) return Line({WithPath(verb, relTarget)}, checked);
  return TwoPaths(verb, relTarget, kFrom, relSource, checked);
}

ReportLine Copy(const std::string& verb, const std::string& target, const std::string& source,
                bool checked) {
  return TwoPaths(verb, target, kFrom, source, checked);
}

ReportLine Move(const std::string& verb, const std::string& source, const std::string& target,
                bool checked) {
  return TwoPaths(verb, source, kTo, target, checked);
}

ReportLine Rename(bool preview, const std::string& source, const std::string& target,
                  bool checked) {
  return TwoPaths(preview ? "Rename: " : "Renamed: ", source, kTo, target, checked);
}

ReportLine Delete(const std::string& verb, const std::string& path, bool checked) {
  return Line({WithPath(verb, path)}, checked);
}

ReportLine Newer(const std::string& target, const std::string& source) {
  return TwoPaths("Newer: ", target, "Than: ", source, false);
}

ReportLine CopyFailed(const std::string& target, const std::string& source) {
  return TwoPaths(kCopyFailed, target, kFrom, source, false, ReportKind::Failure);
}

ReportLine MoveFailed(const std::string& source, const std::string& target) {
  return TwoPaths(kMoveFailed, source, kTo, target, false, ReportKind::Failure);
}

ReportLine RenameFailed(const std::string& source, const std::string& target) {
  return TwoPaths(kRenameFailed, source, kTo, target, false, ReportKind::Failure);
}

ReportLine DeleteFailed(const std::string& path) {
  return Line({WithPath(kDeleteFailed, path)}, true, ReportKind::Failure);
}

ReportLine ReadOnlyCopy(const std::string& target) {
  return Line({WithPath(std::string(kCopyFailed) + kReadOnly, target)}, false,
              ReportKind::Failure);
}

ReportLine ReadOnlyMove(const std::string& source) {
  return Line({WithPath(std::string(kMoveFailed) + kReadOnly, source)}, false,
              ReportKind::Failure);
}

ReportLine ReadOnlyDelete(const std::string& verb, const std::string& path, bool checked) {
  return Line({WithPath("NOT " + verb + kReadOnly, path)}, checked, ReportKind::Failure);
}

ReportLine UndoHeader(const std::string& journal) {
  return Line({Text(""), WithPath("Undo of the last run, from: ", journal), Text("")}, false);
}

ReportLine Restored(bool preview, const std::string& path, bool checked) {
  return Line({WithPath(preview ? "Restore: " : "Restored: ", path)}, checked);
}

ReportLine RestoreFailed(const std::string& path) {
  return Line({WithPath("Restore Failed: ", path)}, false, ReportKind::Failure);
}

ReportLine UndoRefused(const std::string& reason, const std::string& path) {
  return Line({WithPath(reason, path)}, false, ReportKind::Failure);
}

ReportLine Error(const std::string& message) {
  return Line({Text(kError + message)}, false, ReportKind::Failure);
}

std::string PathMessage(const std::string& path, const std::string& suffix) {
  return EscapePath(path) + suffix;
}

}  // namespace dorvalin::report
